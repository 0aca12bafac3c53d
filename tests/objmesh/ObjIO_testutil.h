/*
 * Turns a string into a loaded ObjIO, and the object's output-argument queries into functions that
 * return values. loadText passes the text through a TempFile that lives only for the call. The
 * readers start from empty lists, and most of them record a test failure if the query refuses,
 * without stopping the test. groupOf and texCoordStrideOf report a refusal in their result
 * instead. expectConsistent combines these readers to cross-check a whole object.
 */
#pragma once

// Helpers shared by the ObjIO test files: OBJ text written to temporary files, and
// readers for the query results.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AttributeNames.h"
#include "ObjIO.h"
#include "TestPlatform.h"

namespace objio_test {

// A file holding exactly the given bytes, removed when the object goes.
class TempFile {
  public:
    explicit TempFile(const std::string& content) {
        // The process id keeps test processes running side by side apart, and the counter
        // separates the files within one process, as in objio_1234_0.obj and objio_1234_1.obj.
        static int counter = 0;
        path_ = testing::TempDir() + "objio_" + std::to_string(testplatform::processId()) + "_" +
                std::to_string(counter++) + ".obj";
        // Binary mode keeps line ends as given; text mode on Windows would turn each \n into \r\n.
        FILE* out = std::fopen(path_.c_str(), "wb");
        // ASSERT macros return from the function and cannot be used in a constructor, so the
        // failure is only recorded and the write below needs its own null check.
        EXPECT_NE(out, nullptr) << path_;
        if (out) {
            EXPECT_EQ(std::fwrite(content.data(), 1, content.size(), out), content.size());
            std::fclose(out);
        }
    }
    ~TempFile() { std::remove(path_.c_str()); }
    // A copy would remove the same path a second time and could delete the file while the other
    // object still uses it.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    // The pointer belongs to path_ and is valid only while this object lives.
    const char* path() const { return path_.c_str(); }

  private:
    std::string path_;
};

// The file is deleted on return, so load must have read everything it needs by then.
inline bool loadText(ObjIO& io, const std::string& text) {
    TempFile file(text);
    return io.load(file.path());
}

inline std::string fixture(const char* name) {
    return std::string(QUORLIN_FIXTURES) + "/objio/" + name;
}

// n position lines "v i i i" (i from 1), so that any corner up to n is defined.
inline std::string positionLines(int n) {
    // All points lie on one diagonal, so faces built on them have no area. They suit tests of
    // indices and groups, not of geometry. An n of 0 gives an empty text.
    std::string text;
    for (int i = 1; i <= n; ++i) {
        const std::string value = std::to_string(i);
        text += "v " + value + " " + value + " " + value + "\n";
    }
    return text;
}

inline std::vector<TriInfo> trianglesOf(const ObjIO& io) {
    std::vector<TriInfo> triangles;
    EXPECT_TRUE(io.getTriangles(triangles));
    return triangles;
}

// An empty result means a known attribute without data; a refused name such as TRIANGLE_INDICES
// records a failure.
inline std::vector<float> attributeOf(const ObjIO& io, const char* name) {
    std::vector<float> values;
    EXPECT_TRUE(io.getAttribute(name, values)) << name;
    return values;
}

// Copies the text, so the result compares by content and outlives the object's own strings. Null
// becomes "<null>" because a std::string must not be built from a null pointer.
inline std::vector<std::string> texts(const std::vector<const char*>& pointers) {
    std::vector<std::string> result;
    for (const char* text : pointers) result.push_back(text ? text : "<null>");
    return result;
}

inline std::vector<std::string> groupNamesOf(const ObjIO& io, const char* kind) {
    std::vector<const char*> names;
    EXPECT_TRUE(io.getGroupNames(kind, names)) << kind;
    return texts(names);
}

// Expects a loaded object: a new one, or one whose last load failed, refuses the query and fails
// the test here.
inline std::vector<std::string> attributeNamesOf(const ObjIO& io) {
    std::vector<const char*> names;
    EXPECT_TRUE(io.getAttributeNames(names));
    return texts(names);
}

// The outputs of one getGroup call. The attributes mean something only when hasAttributes is true.
struct GroupData {
    bool found = false;
    std::vector<int32_t> positions;
    bool hasAttributes = false;
    std::vector<int32_t> attributes;
    std::vector<int32_t> triangleIds;
};

// Does not expect success: callers check found themselves.
inline GroupData groupOf(const ObjIO& io, const char* kind, const char* name) {
    GroupData data;
    data.found = io.getGroup(kind, name, data.positions, data.hasAttributes, data.attributes,
                             data.triangleIds);
    return data;
}

// Stride in bytes of "TEX_COORD0", 0 when it is not handed out.
inline uint64_t texCoordStrideOf(const ObjIO& io) {
    std::vector<const char*> names;
    std::vector<std::vector<float>> values;
    std::vector<uint64_t> strides;
    std::vector<uint64_t> counts;
    if (!io.getAttributes(names, values, strides, counts)) return 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (std::strcmp(names[i], TEX_COORD0) == 0) return strides[i];
    }
    return 0;
}

// What every successful load must give, whatever the text: counts backed by values, every
// position index addressable, records and groups agreeing with each other.
inline void expectConsistent(const ObjIO& io) {
    const std::vector<TriInfo> triangles = trianglesOf(io);
    std::vector<int32_t> indices;
    io.getPositionIndices(indices);
    // The loops below index these lists by triangle, so a wrong size has to stop here. ASSERT
    // leaves only this function; the calling test runs on.
    ASSERT_EQ(triangles.size(), io.getTriangleCount());
    ASSERT_EQ(indices.size(), 3 * triangles.size());

    std::vector<const char*> names;
    std::vector<std::vector<float>> values;
    std::vector<uint64_t> strides;
    std::vector<uint64_t> counts;
    // Stays 0 when getAttributes refuses, and then any triangle fails the range check on its
    // position indices.
    uint64_t positionCount = 0;
    if (io.getAttributes(names, values, strides, counts)) {
        ASSERT_EQ(names.size(), values.size());
        ASSERT_EQ(names.size(), strides.size());
        ASSERT_EQ(names.size(), counts.size());
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(values[i].size(), counts[i] * strides[i] / 4) << names[i];
        }
        // Positions must come first, because counts[0] is taken as the position count.
        ASSERT_STREQ(names[0], VERTEX_POSITION);
        positionCount = counts[0];
    } else {
        // Only a file without positions or without triangles is refused.
        EXPECT_TRUE(triangles.empty() || attributeOf(io, VERTEX_POSITION).empty());
    }

    // The group fields of a triangle are indices into these name lists, so the list sizes are
    // their upper limits.
    const size_t smoothingCount = groupNamesOf(io, SMOOTHING_GROUP).size();
    const std::vector<std::string> texNames = groupNamesOf(io, TEXCOORD_GROUP);
    for (size_t i = 0; i < triangles.size(); ++i) {
        const TriInfo& t = triangles[i];
        EXPECT_EQ(t.triangleId, static_cast<int32_t>(i));
        EXPECT_EQ(t.positionGroup, 0);
        EXPECT_GE(t.smoothingGroup, 0);
        EXPECT_LT(static_cast<size_t>(t.smoothingGroup), smoothingCount);
        EXPECT_GE(t.texCoordGroup, 0);
        EXPECT_LT(static_cast<size_t>(t.texCoordGroup), texNames.size());
        for (int k = 0; k < 3; ++k) {
            // The flat list holds three entries per triangle: corner 1 of triangle 2 is entry 3 *
            // 2 + 1 = 7.
            EXPECT_EQ(t.positionIndex[k], indices[3 * i + k]);
            EXPECT_GE(t.positionIndex[k], 0);
            EXPECT_LT(static_cast<uint64_t>(t.positionIndex[k]), positionCount);
        }
    }

    size_t groupedTriangles = 0;
    for (size_t i = 0; i < texNames.size(); ++i) {
        if (i > 0) {
            // Strictly less means the names are sorted and that none occurs twice.
            EXPECT_LT(texNames[i - 1], texNames[i]);
        }
        const GroupData group = groupOf(io, TEXCOORD_GROUP, texNames[i].c_str());
        EXPECT_TRUE(group.found);
        // A texture-coordinate group never mixes corners with and without coordinates.
        if (group.hasAttributes) {
            EXPECT_EQ(group.attributes.size(), group.positions.size());
        }
        groupedTriangles += group.triangleIds.size();
    }
    // The group sizes must add up to the triangle count: four triangles may split into 3 and 1,
    // but a triangle missing from the groups or listed twice changes the sum.
    EXPECT_EQ(groupedTriangles, triangles.size());
}

}  // namespace objio_test
