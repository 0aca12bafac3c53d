#include "MeshPreprocessor.h"

#include <algorithm>
#include <cstring>

#include "AttributeNames.h"

namespace {

bool sameName(const char* name, const char* constant) {
    return name != nullptr && std::strcmp(name, constant) == 0;
}

// True when `index` names one of `count` input elements.
bool inRange(int32_t index, uint64_t count) {
    // A missing normal or texture coordinate arrives from the parser as -1 and fails here for
    // every count; the sign test comes before the cast, which would turn -1 into a huge number.
    return index >= 0 && static_cast<uint64_t>(index) < count;
}

// The caller must have checked `index` against the input positions. It reads the input array, not
// the output, so a vertex number made by a split must not be passed.
void appendPosition(std::vector<float>& out, const float* positions, int32_t index) {
    const float* p = positions + 3 * static_cast<size_t>(index);
    out.push_back(p[0]);
    out.push_back(p[1]);
    out.push_back(p[2]);
}

void appendInputPositions(std::vector<float>& out, const float* positions, uint64_t count) {
    // With a count of 0 the pointer may be null, which setInput accepts.
    if (count == 0) return;
    out.insert(out.end(), positions, positions + 3 * static_cast<size_t>(count));
}

}  // namespace

// Both validity flags start true and are only ever cleared, so one vertex without its data
// withholds that whole output.
MeshPreprocessor::MeshPreprocessor()
    : m_processed(false),
      m_numPositions(0),
      m_positions(nullptr),
      m_numNormals(0),
      m_normals(nullptr),
      m_numTexCoords(0),
      m_texCoords(nullptr),
      m_texCoordComponents(2),
      m_numIndices(0),
      m_indices(nullptr),
      m_numOutVertices(0),
      m_normalsValid(true),
      m_texCoordsValid(true) {}

// Only the group records are owned; the borrowed input arrays are left to the caller.
MeshPreprocessor::~MeshPreprocessor() {
    m_smoothingGroups.clear();
    m_texCoordGroups.clear();
}

bool MeshPreprocessor::setInput(const char* name, const void* data, const uint64_t& components,
                                const uint64_t& count) {
    if (data == nullptr && count != 0) return false;
    if (sameName(name, VERTEX_POSITION)) {
        m_numPositions = count;
        m_positions = static_cast<const float*>(data);
    } else if (sameName(name, VERTEX_NORMAL)) {
        m_numNormals = count;
        m_normals = static_cast<const float*>(data);
    } else if (sameName(name, TEX_COORD0)) {
        m_numTexCoords = count;
        m_texCoords = static_cast<const float*>(data);
        // Serves as the stride between elements in recordTexCoord, whereas positions and normals
        // have a fixed stride of three.
        m_texCoordComponents = components;
    } else if (sameName(name, TRIANGLE_INDICES)) {
        m_numIndices = count;
        m_indices = static_cast<const int32_t*>(data);
    } else {
        return false;
    }
    return true;
}

void MeshPreprocessor::setTriInfos(const std::vector<TriInfo>& triInfos) {
    // The copy is needed because processing overwrites the records' position indices with output
    // vertex numbers.
    m_triInfos = triInfos;
}

void MeshPreprocessor::processOnce() {
    if (m_processed) return;
    process();
    m_processed = true;
}

uint64_t MeshPreprocessor::getTriangleCount() {
    processOnce();
    return m_outIndices.size() / 3;
}

void MeshPreprocessor::getIndices(std::vector<int32_t>& out) const {
    out = m_outIndices;
}

bool MeshPreprocessor::getAttribute(const char* name, std::vector<float>& out) {
    processOnce();
    if (sameName(name, VERTEX_POSITION)) {
        out = m_outPositions;
    } else if (sameName(name, VERTEX_NORMAL)) {
        // Without any normal input, the first corner processed clears the flag, so `out` keeps its
        // old content instead of becoming empty.
        if (m_normalsValid) out = m_outNormals;
    } else if (sameName(name, TEX_COORD0)) {
        if (m_texCoordsValid) out = m_outTexCoords;
    } else {
        return false;
    }
    return true;
}

uint64_t MeshPreprocessor::getCount(const char* name) {
    processOnce();
    if (sameName(name, VERTEX_POSITION) || sameName(name, VERTEX_NORMAL) ||
        sameName(name, TEX_COORD0)) {
        return m_numOutVertices;
    }
    if (sameName(name, TRIANGLE_INDICES)) return m_outIndices.size() / 3;
    return 0;
}

// Normal and texture-coordinate indices are not tested here: a bad one costs only that output,
// while a bad position would make the triangle unusable.
bool MeshPreprocessor::hasUsablePositions(const TriInfo& record) const {
    return inRange(record.positionIndex[0], m_numPositions) &&
           inRange(record.positionIndex[1], m_numPositions) &&
           inRange(record.positionIndex[2], m_numPositions);
}

// Triangles share a vertex only when all three group numbers agree. The parser sets the position
// group to 0, so for its records the smoothing and texture-coordinate groups decide.
void MeshPreprocessor::getGroupKey(const TriInfo& record, TriInt& key) {
    key = TriInt(record.positionGroup, record.smoothingGroup, record.texCoordGroup);
}

void MeshPreprocessor::splitTexCoordSeams() {
    // All input positions go in first, even those no triangle uses, so that existing position
    // indices are already valid vertex numbers.
    appendInputPositions(m_outPositions, m_positions, m_numPositions);
    m_numOutVertices = m_outPositions.size() / 3;

    // Only the first texture-coordinate index seen at a position is kept: every later
    // corner with another index gets a vertex of its own, even if it repeats an index
    // an earlier split already used.
    std::map<int32_t, std::set<int32_t>> vertexToTexCoordSetMap;
    // Taken by reference because corners are redirected in place. Example with 4 positions: three
    // corners at position 2 with texture-coordinate indices 5, 7, 7 end at vertices 2, 4 and 5,
    // since only index 5 is remembered for position 2.
    for (TriInfo& record : m_triInfos) {
        for (int c = 0; c < 3; ++c) {
            const int32_t p = record.positionIndex[c];
            // An index of -1 counts as a value like any other, so a corner without a texture
            // coordinate is split from one that has it.
            const int32_t x = record.texCoordIndex[c];
            auto it = vertexToTexCoordSetMap.find(p);
            if (it == vertexToTexCoordSetMap.end()) {
                vertexToTexCoordSetMap[p].insert(x);
            } else if (it->second.count(x) == 0) {
                const int32_t n = static_cast<int32_t>(m_numOutVertices++);
                appendPosition(m_outPositions, m_positions, p);
                // The texture-coordinate index stays in the record, and process looks up the new
                // vertex's value through it later.
                record.positionIndex[c] = n;
            }
        }
    }
}

// Called only for the corner that creates a vertex. Later corners of the same group at that vertex
// do not replace the normal, even if their normal index differs.
void MeshPreprocessor::recordNormal(int corner, int32_t vertex, const TriInfo& record) {
    const int32_t k = record.normalIndex[corner];
    if (m_numNormals != 0 && inRange(k, m_numNormals)) {
        const float* n = m_normals + 3 * static_cast<size_t>(k);
        m_vertexNormals[vertex] = TriFloat{{n[0], n[1], n[2]}};
    } else {
        m_normalsValid = false;
    }
}

void MeshPreprocessor::recordTexCoord(int corner, int32_t vertex, const TriInfo& record) {
    const int32_t k = record.texCoordIndex[corner];
    // With 0 components there is nothing to read; above 3 only three fit a TriFloat.
    if (m_numTexCoords != 0 && m_texCoordComponents != 0 && inRange(k, m_numTexCoords)) {
        const size_t stride = static_cast<size_t>(m_texCoordComponents);
        const size_t used = stride < 3 ? stride : 3;
        const float* t = m_texCoords + stride * static_cast<size_t>(k);
        TriFloat value{{0.0f, 0.0f, 0.0f}};
        for (size_t i = 0; i < used; ++i) value.v[i] = t[i];
        m_vertexTexCoords[vertex] = value;
    }
    // A vertex made by a corner without a usable coordinate keeps (0, 0, 0): the other
    // vertices keep what the file gives them.
}

void MeshPreprocessor::process() {
    // A record that names a position outside the input cannot come from the parser, which
    // rejects such files; from a direct caller it is left out of every output (no seam
    // split, no group, no triangle), so that nothing is read outside the positions.
    m_triInfos.erase(std::remove_if(m_triInfos.begin(), m_triInfos.end(),
                                    [this](const TriInfo& r) { return !hasUsablePositions(r); }),
                     m_triInfos.end());

    splitTexCoordSeams();

    m_vertexNormals.clear();
    m_vertexTexCoords.clear();
    const bool hasNormals = m_numNormals != 0;
    const bool hasTexCoords = m_numTexCoords != 0;
    m_outNormals.clear();
    m_outTexCoords.clear();
    m_numOutVertices = m_outPositions.size() / 3;

    // Triangle numbers are places in m_triInfos, kept ascending within each key.
    std::map<TriInt, std::vector<size_t>, TriIntCompare> groupsToTriInfoMap;
    for (size_t t = 0; t < m_triInfos.size(); ++t) {
        TriInt key;
        getGroupKey(m_triInfos[t], key);
        groupsToTriInfoMap[key].push_back(t);
    }

    // A vertex stays with the lowest-keyed group that uses it; each other group gets one
    // copy of it, shared by all of that group's corners there.
    std::map<int32_t, TriInt> vertexIndexMap;
    for (const auto& group : groupsToTriInfoMap) {
        const TriInt& key = group.first;
        std::map<int32_t, int32_t> vertexIndexToNewIndexMap;
        for (size_t t : group.second) {
            TriInfo& record = m_triInfos[t];
            for (int c = 0; c < 3; ++c) {
                const int32_t v = record.positionIndex[c];
                auto it = vertexIndexMap.find(v);
                if (it == vertexIndexMap.end()) {
                    vertexIndexMap.emplace(v, key);
                    recordNormal(c, v, record);
                    recordTexCoord(c, v, record);
                } else if (it->second == key) {
                    // Already this group's vertex; its data came from its creating corner.
                } else {
                    auto own = vertexIndexToNewIndexMap.find(v);
                    if (own != vertexIndexToNewIndexMap.end()) {
                        record.positionIndex[c] = own->second;
                    } else {
                        // A seam vertex has a single corner and is always met first above,
                        // so v here is an input position and m_positions holds it.
                        const int32_t n = static_cast<int32_t>(m_numOutVertices++);
                        vertexIndexToNewIndexMap.emplace(v, n);
                        appendPosition(m_outPositions, m_positions, v);
                        recordNormal(c, n, record);
                        recordTexCoord(c, n, record);
                        record.positionIndex[c] = n;
                    }
                }
            }
        }
    }

    // Texture coordinates are withheld only when no corner gives one: then the file has
    // none to keep, and the caller makes its own.
    if (!vertexIndexMap.empty() && m_vertexTexCoords.empty()) m_texCoordsValid = false;
    // Built even when a vertex lacked its data: the validity flags decide what is handed out.
    const TriFloat zero{{0.0f, 0.0f, 0.0f}};
    for (uint64_t v = 0; v < m_numOutVertices; ++v) {
        const int32_t vertex = static_cast<int32_t>(v);
        if (hasNormals) {
            auto it = m_vertexNormals.find(vertex);
            const TriFloat& n = it != m_vertexNormals.end() ? it->second : zero;
            m_outNormals.insert(m_outNormals.end(), n.v, n.v + 3);
        }
        if (hasTexCoords) {
            auto it = m_vertexTexCoords.find(vertex);
            const TriFloat& t = it != m_vertexTexCoords.end() ? it->second : zero;
            m_outTexCoords.insert(m_outTexCoords.end(), t.v, t.v + 3);
        }
    }

    m_outIndices.clear();
    for (const auto& group : groupsToTriInfoMap) {
        for (size_t t : group.second) {
            const TriInfo& record = m_triInfos[t];
            m_outIndices.insert(m_outIndices.end(), record.positionIndex, record.positionIndex + 3);
        }
    }
}

void MeshPreprocessor::setGroupInput(const char* kind, const char* name,
                                     const std::vector<int32_t>& triIndices,
                                     const std::vector<int32_t>& dataIndices,
                                     const std::vector<int32_t>& indexedTriangles) {
    std::map<std::string, std::unique_ptr<PreprocessorGroup>>* groups = nullptr;
    if (sameName(kind, SMOOTHING_GROUP)) {
        groups = &m_smoothingGroups;
    } else if (sameName(kind, TEXCOORD_GROUP)) {
        groups = &m_texCoordGroups;
    } else {
        return;
    }
    if (name == nullptr) return;
    // Positions must therefore be set before any group is stored.
    if (m_numPositions == 0 || m_positions == nullptr) return;
    if (triIndices.empty()) return;
    if (!dataIndices.empty() && dataIndices.size() != triIndices.size()) return;

    std::unique_ptr<PreprocessorGroup> group(new PreprocessorGroup);
    group->m_name = name;
    group->m_numCorners = static_cast<uint32_t>(triIndices.size());
    group->m_triIndices = triIndices;
    group->m_dataIndices = dataIndices;
    // Its size is not checked here; processSmoothingGroups compares it with the corner count
    // before using the group.
    group->m_indexedTriangles = indexedTriangles;
    (*groups)[group->m_name] = std::move(group);
}

void MeshPreprocessor::processSmoothingGroups() {
    m_numOutVertices = m_numPositions;
    m_outPositions.clear();
    m_outNormals.clear();
    appendInputPositions(m_outPositions, m_positions, m_numPositions);
    const bool hasNormals = m_numNormals != 0;

    // Maps each position to the group that first used it. Groups are told apart by address, which
    // stays fixed while the map owns them.
    std::map<int32_t, const PreprocessorGroup*> vertexIndexMap;
    std::map<int32_t, TriFloat> newVertexIndexToNormalMap;
    std::vector<const PreprocessorGroup*> accepted;

    // A corner's normal, when its group gives a usable index for it; otherwise the vertex
    // keeps no normal and comes out as (0, 0, 0).
    auto recordGroupNormal = [&](const PreprocessorGroup& group, size_t corner, int32_t vertex) {
        // Unlike recordNormal, a missing index leaves the validity flag alone.
        if (!hasNormals || corner >= group.m_dataIndices.size()) return;
        const int32_t k = group.m_dataIndices[corner];
        if (!inRange(k, m_numNormals)) return;
        const float* n = m_normals + 3 * static_cast<size_t>(k);
        newVertexIndexToNormalMap[vertex] = TriFloat{{n[0], n[1], n[2]}};
    };

    // The map runs in text order of the names, so group "10" claims shared positions before group
    // "2".
    for (auto& entry : m_smoothingGroups) {
        PreprocessorGroup& group = *entry.second;
        // Caller data: a group that does not hold three corners per listed triangle, or
        // that names a position outside the input, is refused whole before anything of it
        // is used, so the output never holds a part of it or an index outside the vertices.
        const std::vector<int32_t>& corners = group.m_triIndices;
        if (corners.size() % 3 != 0 || corners.size() / 3 != group.m_indexedTriangles.size()) {
            continue;
        }
        bool positionsOk = true;
        // Has to finish before any corner is rewritten, because new vertex numbers lie beyond the
        // input positions and would fail this test.
        for (int32_t p : corners) positionsOk = positionsOk && inRange(p, m_numPositions);
        if (!positionsOk) continue;
        accepted.push_back(&group);

        std::map<int32_t, int32_t> vertexIndexToNewIndexMap;
        for (size_t i = 0; i < corners.size(); ++i) {
            const int32_t p = corners[i];
            auto it = vertexIndexMap.find(p);
            if (it == vertexIndexMap.end()) {
                vertexIndexMap.emplace(p, &group);
                recordGroupNormal(group, i, p);
            } else if (it->second != &group) {
                int32_t vertex;
                auto own = vertexIndexToNewIndexMap.find(p);
                if (own != vertexIndexToNewIndexMap.end()) {
                    vertex = own->second;
                } else {
                    vertex = static_cast<int32_t>(m_numOutVertices++);
                    vertexIndexToNewIndexMap.emplace(p, vertex);
                    appendPosition(m_outPositions, m_positions, p);
                    recordGroupNormal(group, i, vertex);
                }
                // `corners` refers to this same list, so the write shows through it; entry i has
                // already been read and is not visited again.
                group.m_triIndices[i] = vertex;
            }
        }
    }

    if (hasNormals) {
        const TriFloat zero{{0.0f, 0.0f, 0.0f}};
        for (uint64_t v = 0; v < m_numOutVertices; ++v) {
            auto it = newVertexIndexToNormalMap.find(static_cast<int32_t>(v));
            const TriFloat& n = it != newVertexIndexToNormalMap.end() ? it->second : zero;
            m_outNormals.insert(m_outNormals.end(), n.v, n.v + 3);
        }
    }

    m_outIndices.clear();
    // Refused groups are absent from `accepted`, and the listed ones already hold output vertex
    // numbers.
    for (const PreprocessorGroup* group : accepted) {
        m_outIndices.insert(m_outIndices.end(), group->m_triIndices.begin(),
                            group->m_triIndices.end());
    }
}

// Keeps the record's address, so the record must outlive the maps. Passing the same record twice
// lists it twice, while its key stays single in the set.
void MeshPreprocessor::updateGroupMaps(
    int32_t vertex, const TriInfo* record,
    std::map<int32_t, std::set<TriInt, TriIntCompare>>& vertexGroups,
    std::map<int32_t, std::map<TriInt, std::vector<const TriInfo*>, TriIntCompare>>&
        vertexGroupTriangles,
    TriInt& key) {
    if (record == nullptr) return;
    getGroupKey(*record, key);
    vertexGroups[vertex].insert(key);
    vertexGroupTriangles[vertex][key].push_back(record);
}

// The corner is looked up in the unchanged record, so `oldIndex` must be an original index. For a
// record (5, 6, 7), replacing 5 by 9 and then 6 by 10 gives (9, 10, 7); a further request to
// replace 9 finds no corner.
void MeshPreprocessor::replaceTriangleCorner(int32_t oldIndex, int32_t newIndex,
                                             const TriInfo* record,
                                             std::map<const TriInfo*, TriInt>& replacements) {
    if (record == nullptr) return;
    int j = 0;
    while (j < 3 && record->positionIndex[j] != oldIndex) ++j;
    // Not a corner of this record: a caller's mistake, which must not stop the program.
    if (j == 3) return;
    auto it = replacements.find(record);
    if (it == replacements.end()) {
        TriInt corners(record->positionIndex[0], record->positionIndex[1],
                       record->positionIndex[2]);
        corners.v[j] = newIndex;
        replacements.emplace(record, corners);
    } else {
        it->second.v[j] = newIndex;
    }
}
