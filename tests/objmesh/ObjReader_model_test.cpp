// ObjReader::readModel and the queries of the re-indexed model it keeps.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ObjReader.h"

namespace {

// Loads small fixture files through readModel and then copies arrays out with getIndices and
// getAttribute, comparing them exactly. A successful read answers 1 and a failed one 0, and after
// a failure or clear() the queries must return false. Destinations start out holding sentinel
// values wherever a test must tell "refused and left alone" from "answered with an empty array".
// Reads that a test depends on use ASSERT, because the checks after them would mean nothing
// without a loaded model.
std::string fixture(const std::string& name) {
    return std::string(QUORLIN_FIXTURES) + "/reader/" + name;
}

// Both sentinels are non-empty, so a query that clears its destination before refusing is caught
// too. Two floats also cannot pass for an array of whole three-float vertices.
const std::vector<int32_t> kIndexSentinel = {-3, -2, -1};
const std::vector<float> kFloatSentinel = {9.0f, 8.0f};

// A reader with nothing loaded answers no query and changes no destination.
void expectNothingLoaded(ObjReader& reader) {
    std::vector<int32_t> indices = kIndexSentinel;
    EXPECT_FALSE(reader.getIndices(indices));
    EXPECT_EQ(indices, kIndexSentinel);
    for (const char* name : {"VERTEX_POSITION", "VERTEX_NORMAL", "TEX_COORD0"}) {
        SCOPED_TRACE(name);
        // Filled afresh for each name, so a change made by one query cannot carry over into the
        // next check.
        std::vector<float> values = kFloatSentinel;
        EXPECT_FALSE(reader.getAttribute(name, values));
        EXPECT_EQ(values, kFloatSentinel);
    }
}

TEST(ObjReaderModel, NothingLoadedUntilAReadSucceeds) {
    // One reader serves every failing read below, so anything a failed read leaves behind would
    // also show up in later rounds.
    ObjReader reader;
    {
        SCOPED_TRACE("never read");
        expectNothingLoaded(reader);
    }
    for (const char* name : {"positions_only.obj", "empty.obj", "faces_only.obj",
                             "parameter_vertex.obj", "no_such_file.obj"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(reader.readModel(fixture(name).c_str()), 0);
        expectNothingLoaded(reader);
    }
    EXPECT_EQ(reader.readModel(nullptr), 0);
    expectNothingLoaded(reader);
}

TEST(ObjReaderModel, AFailedReadForgetsTheModelBefore) {
    ObjReader reader;
    ASSERT_EQ(reader.readModel(fixture("full_corners.obj").c_str()), 1);
    EXPECT_EQ(reader.readModel(fixture("positions_only.obj").c_str()), 0);
    expectNothingLoaded(reader);

    // Loaded again because the failed read has dropped the model; otherwise clear() would have
    // nothing to forget and the check would pass regardless.
    ASSERT_EQ(reader.readModel(fixture("full_corners.obj").c_str()), 1);
    reader.clear();
    SCOPED_TRACE("after clear");
    expectNothingLoaded(reader);
}

TEST(ObjReaderModel, KeepsTheReindexedArraysOfTheFile) {
    ObjReader reader;
    ASSERT_EQ(reader.readModel(fixture("full_corners.obj").c_str()), 1);

    std::vector<int32_t> indices;
    ASSERT_TRUE(reader.getIndices(indices));
    // Six corners share four vertices: both triangles use 0 and 2, the ends of the diagonal.
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));

    // Names are compared as text, so a copy of the name will do.
    const std::string positionName = "VERTEX_POSITION";
    std::vector<float> positions;
    ASSERT_TRUE(reader.getAttribute(positionName.c_str(), positions));
    EXPECT_EQ(positions, (std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}));

    // Still as the file gives them: not renormalized, all three texture components.
    std::vector<float> normals;
    ASSERT_TRUE(reader.getAttribute("VERTEX_NORMAL", normals));
    // (0, 3, 4) has length 5, so a reader that normalized here would give (0, 0.6, 0.8) instead.
    EXPECT_EQ(normals, (std::vector<float>{0, 3, 4, 0, 3, 4, 0, 3, 4, 0, 3, 4}));
    std::vector<float> texCoords;
    ASSERT_TRUE(reader.getAttribute("TEX_COORD0", texCoords));
    const std::vector<float> expected = {0.1f, 0.2f, 0.7f, 0.4f, 0.2f, 0.7f,
                                         0.4f, 0.3f, 0.7f, 0.1f, 0.3f, 0.7f};
    EXPECT_EQ(texCoords, expected);

    // The queries do not consume the model.
    std::vector<int32_t> again;
    ASSERT_TRUE(reader.getIndices(again));
    EXPECT_EQ(again, indices);
}

TEST(ObjReaderModel, OnlyTheThreeVertexArraysCanBeAskedFor) {
    ObjReader reader;
    ASSERT_EQ(reader.readModel(fixture("full_corners.obj").c_str()), 1);
    // "VERTEX_POSITIONS" begins with a valid name, so matching only a prefix would wrongly accept
    // it.
    for (const char* name : {"TRIANGLE_INDICES", "SMOOTHING_GROUP", "TEXCOORD_GROUP", "position",
                             "VERTEX_POSITIONS", ""}) {
        SCOPED_TRACE(name);
        std::vector<float> values = kFloatSentinel;
        EXPECT_FALSE(reader.getAttribute(name, values));
        EXPECT_EQ(values, kFloatSentinel);
    }
    std::vector<float> values = kFloatSentinel;
    // A null name is refused like an unknown one, with the destination untouched.
    EXPECT_FALSE(reader.getAttribute(nullptr, values));
    EXPECT_EQ(values, kFloatSentinel);
}

TEST(ObjReaderModel, NormalsAndTexCoordsByWhatTheFileGives) {
    struct Case {
        const char* file;
        bool normalsListed;
        size_t normalFloats;  // when listed
        bool texCoordsListed;
        size_t texCoordFloats;  // when listed
    };
    const Case cases[] = {
        // Neither listed: neither can be asked for.
        {"bare_rectangle.obj", false, 0, false, 0},
        // Listed but referred to by no corner: stored empty.
        {"unreferenced_normals_and_texcoords.obj", true, 0, true, 0},
        // Normals unusable, as some vertex is made by a corner without one; texture
        // coordinates are kept wherever a corner gives one (zeros elsewhere).
        {"unusable_normals_and_texcoords.obj", true, 0, true, 3 * 6},
        // Both usable though one face gives no texture coordinates.
        {"mixed_texcoord_faces.obj", true, 3 * 6, true, 3 * 6},
        // Two-component coordinates come out as three floats per vertex.
        {"wrap_seam.obj", true, 9, true, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ObjReader reader;
        ASSERT_EQ(reader.readModel(fixture(c.file).c_str()), 1);
        std::vector<float> normals = kFloatSentinel;
        EXPECT_EQ(reader.getAttribute("VERTEX_NORMAL", normals), c.normalsListed);
        EXPECT_EQ(normals.size(), c.normalsListed ? c.normalFloats : kFloatSentinel.size());
        std::vector<float> texCoords = kFloatSentinel;
        EXPECT_EQ(reader.getAttribute("TEX_COORD0", texCoords), c.texCoordsListed);
        EXPECT_EQ(texCoords.size(), c.texCoordsListed ? c.texCoordFloats : kFloatSentinel.size());
    }

    ObjReader reader;
    ASSERT_EQ(reader.readModel(fixture("wrap_seam.obj").c_str()), 1);
    std::vector<float> texCoords;
    ASSERT_TRUE(reader.getAttribute("TEX_COORD0", texCoords));
    EXPECT_EQ(texCoords, (std::vector<float>{0.9f, 0.1f, 0, 0.05f, 0.1f, 0, 0.95f, 0.3f, 0}));
}

TEST(ObjReaderModel, UnusableArraysNeverInheritAnEarlierFilesArrays) {
    ObjReader reader;
    ASSERT_EQ(reader.readModel(fixture("full_corners.obj").c_str()), 1);
    ASSERT_EQ(reader.readModel(fixture("unreferenced_normals_and_texcoords.obj").c_str()), 1);
    std::vector<float> normals = kFloatSentinel;
    ASSERT_TRUE(reader.getAttribute("VERTEX_NORMAL", normals));
    EXPECT_TRUE(normals.empty());
    std::vector<float> texCoords = kFloatSentinel;
    ASSERT_TRUE(reader.getAttribute("TEX_COORD0", texCoords));
    EXPECT_TRUE(texCoords.empty());
    std::vector<float> positions;
    ASSERT_TRUE(reader.getAttribute("VERTEX_POSITION", positions));
    EXPECT_EQ(positions, (std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}));
}

}  // namespace
