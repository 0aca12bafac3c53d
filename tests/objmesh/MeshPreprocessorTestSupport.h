/*
 * Builds small meshes for the preprocessor tests and reads the results back. A test fills an Input
 * from the generators and tri(), feed() passes its arrays and records to a MeshPreprocessor, and
 * run() collects the indices and attributes into an Output. State those queries do not show is
 * read through MeshPreprocessorInspector, whose references and pointers lead into the preprocessor
 * itself and must not outlive it. Generated values encode their own index, so a vertex copied from
 * the wrong source can be recognised by its numbers.
 */
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "AttributeNames.h"
#include "MeshPreprocessor.h"
#include "TriInfo.h"

// Read access to state that no public query hands out (the raw per-vertex arrays behind a
// withheld output, the stored groups, the validity flags).
struct MeshPreprocessorInspector {
    static const std::vector<float>& outPositions(const MeshPreprocessor& m) {
        return m.m_outPositions;
    }
    static const std::vector<float>& outNormals(const MeshPreprocessor& m) {
        return m.m_outNormals;
    }
    static const std::vector<float>& outTexCoords(const MeshPreprocessor& m) {
        return m.m_outTexCoords;
    }
    static uint64_t numOutVertices(const MeshPreprocessor& m) { return m.m_numOutVertices; }
    static bool normalsValid(const MeshPreprocessor& m) { return m.m_normalsValid; }
    static bool texCoordsValid(const MeshPreprocessor& m) { return m.m_texCoordsValid; }
    static bool processed(const MeshPreprocessor& m) { return m.m_processed; }
    // Uses find because the map is const here and operator[] would insert. An unknown name gives
    // nullptr; otherwise the pointer is borrowed from the map entry, which keeps ownership.
    static const PreprocessorGroup* smoothingGroup(const MeshPreprocessor& m,
                                                   const std::string& name) {
        auto it = m.m_smoothingGroups.find(name);
        return it == m.m_smoothingGroups.end() ? nullptr : it->second.get();
    }
    static const PreprocessorGroup* texCoordGroup(const MeshPreprocessor& m,
                                                  const std::string& name) {
        auto it = m.m_texCoordGroups.find(name);
        return it == m.m_texCoordGroups.end() ? nullptr : it->second.get();
    }
    // The two kinds are separate maps, so a name stored under both counts twice.
    static size_t groupCount(const MeshPreprocessor& m) {
        return m.m_smoothingGroups.size() + m.m_texCoordGroups.size();
    }
};

namespace preproc_test {

using Corners = std::array<int32_t, 3>;
constexpr Corners kNone = {-1, -1, -1};

// A triangle record; the key is (positionGroup, smoothingGroup, texCoordGroup).
inline TriInfo tri(Corners p, Corners n = kNone, Corners t = kNone, int32_t smoothing = 0,
                   int32_t texGroup = 0, int32_t posGroup = 0, int32_t id = 0) {
    // The group arguments run smoothing, texture, position, while the key starts with the position
    // group: tri(p, n, t, 2, 1, 0) has the key (0, 2, 1).
    TriInfo r;
    r.triangleId = id;
    r.positionGroup = posGroup;
    r.smoothingGroup = smoothing;
    r.texCoordGroup = texGroup;
    for (int c = 0; c < 3; ++c) {
        r.positionIndex[c] = p[c];
        r.normalIndex[c] = n[c];
        r.texCoordIndex[c] = t[c];
    }
    return r;
}

// Arrays as the parser would hand them over, kept alive by the test.
struct Input {
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> texCoords;
    uint64_t texComponents = 2;
    std::vector<TriInfo> records;
};

// Distinct, recognisable values: position i is (i, 10 + i, 20 + i), normal i is
// (100 + i, 200 + i, 300 + i), texture coordinate i is (0.5 + i, 1000 + i[, 2000 + i]).
inline std::vector<float> positions(int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) {
        out.insert(out.end(), {float(i), float(10 + i), float(20 + i)});
    }
    return out;
}
inline std::vector<float> normals(int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) {
        out.insert(out.end(), {float(100 + i), float(200 + i), float(300 + i)});
    }
    return out;
}
inline std::vector<float> texCoords(int count, int components) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) {
        // components must stay within 0 to 4, the length of this array. With count 2 and
        // components 2 the result is 0.5, 1000, 1.5, 1001.
        const float all[4] = {0.5f + i, float(1000 + i), float(2000 + i), float(3000 + i)};
        out.insert(out.end(), all, all + components);
    }
    return out;
}

inline void feed(MeshPreprocessor& mp, const Input& in) {
    const uint64_t three = 3;
    uint64_t count = in.positions.size() / 3;
    mp.setInput(VERTEX_POSITION, in.positions.data(), three, count);
    if (!in.normals.empty()) {
        count = in.normals.size() / 3;
        mp.setInput(VERTEX_NORMAL, in.normals.data(), three, count);
    }
    if (!in.texCoords.empty()) {
        // Zero components would divide by zero, so the count is then the number of floats.
        // Otherwise a leftover part of a coordinate is dropped: 7 floats with 2 components count
        // as 3.
        count =
            in.texComponents == 0 ? in.texCoords.size() : in.texCoords.size() / in.texComponents;
        mp.setInput(TEX_COORD0, in.texCoords.data(), in.texComponents, count);
    }
    mp.setTriInfos(in.records);
}

// What the reader would copy out. A withheld output keeps the sentinel it was given.
struct Output {
    std::vector<int32_t> indices;
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> texCoords;
    bool normalsGiven = false;
    bool texCoordsGiven = false;
};

inline const std::vector<float>& sentinel() {
    static const std::vector<float> s = {-12345.0f};
    return s;
}

inline Output run(MeshPreprocessor& mp) {
    Output out;
    mp.getTriangleCount();
    mp.getIndices(out.indices);
    mp.getAttribute(VERTEX_POSITION, out.positions);
    out.normals = sentinel();
    mp.getAttribute(VERTEX_NORMAL, out.normals);
    // Given means changed: an output that the call merely emptied also differs from the
    // one-element sentinel and counts as given.
    out.normalsGiven = out.normals != sentinel();
    out.texCoords = sentinel();
    mp.getAttribute(TEX_COORD0, out.texCoords);
    out.texCoordsGiven = out.texCoords != sentinel();
    return out;
}

inline std::array<float, 3> triple(const std::vector<float>& values, int32_t index) {
    // An index of -1 becomes a huge offset after the cast, so at() throws instead of reading
    // outside the array.
    const size_t i = 3 * static_cast<size_t>(index);
    return {values.at(i), values.at(i + 1), values.at(i + 2)};
}

}  // namespace preproc_test
