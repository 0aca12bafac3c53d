// Statement choice, corner forms, fan triangulation, relative references and value reads.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AttributeNames.h"
#include "ObjIO.h"
#include "ObjIO_testutil.h"

using namespace objio_test;

namespace {

// The zero-based indices expected for one triangle, one row for each kind and one column for each
// corner. The rows therefore run across the corners of the text: "f 1/2/3 4/5/6 7/8/9" becomes
// positions {0, 3, 6}, texture coordinates {1, 4, 7} and normals {2, 5, 8}.
struct Corners {
    int32_t position[3];
    int32_t texCoord[3];
    int32_t normal[3];
};

// Compares all three index kinds of every triangle in order. The size check comes first because
// the loop indexes both lists by the same i; when it fails, it leaves only this helper, and the
// calling test carries on.
void expectCorners(const std::vector<TriInfo>& actual, const std::vector<Corners>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("triangle " + std::to_string(i));
        // A triangle's id must equal its place in the whole list, so numbering that restarted at
        // each face would fail from the second face on.
        EXPECT_EQ(actual[i].triangleId, static_cast<int32_t>(i));
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE("corner " + std::to_string(k));
            EXPECT_EQ(actual[i].positionIndex[k], expected[i].position[k]);
            EXPECT_EQ(actual[i].texCoordIndex[k], expected[i].texCoord[k]);
            EXPECT_EQ(actual[i].normalIndex[k], expected[i].normal[k]);
        }
    }
}

// Nine of each kind, so that every corner number up to 9 is defined.
std::string nineOfEach() {
    std::string text = positionLines(9);
    // Texture coordinates get two numbers, so none of these cases depends on a third component.
    // Only the index matters to the face tests; the values just differ from line to line.
    for (int i = 1; i <= 9; ++i) text += "vt 0." + std::to_string(i) + " 0.5\n";
    for (int i = 1; i <= 9; ++i) text += "vn 0 0 " + std::to_string(i) + "\n";
    return text;
}

// One face test input. The faces text may hold several statements separated by line feeds, but
// leaves out the last line feed, which the test adds. The expected list has one entry for each
// triangle after fanning, not for each face.
struct FaceCase {
    const char* name;
    const char* faces;
    std::vector<Corners> expected;
};

// File numbers start at 1 and are stored less one, so an explicit 0 gives the same -1 as a part
// that the corner leaves out.
constexpr int32_t N = -1;  // no index of that kind

TEST(ObjIOFaces, CornerFormsAndFanTriangulation) {
    // A face of n corners gives n - 2 triangles that share its first corner: "f 9 8 7 6 5" gives
    // {8, 7, 6}, {8, 6, 5} and {8, 5, 4}. A part left out of a later corner repeats the last value
    // read for it: in "f 1//4 2 3//6" the normals are 3, 3 and 5.
    const std::vector<FaceCase> cases = {
        {"position", "f 1 2 3", {{{0, 1, 2}, {N, N, N}, {N, N, N}}}},
        {"position/texture", "f 1/1 2/2 3/3", {{{0, 1, 2}, {0, 1, 2}, {N, N, N}}}},
        {"position//normal", "f 1//4 2//5 3//6", {{{0, 1, 2}, {N, N, N}, {3, 4, 5}}}},
        {"position/texture/normal", "f 1/2/3 4/5/6 7/8/9", {{{0, 3, 6}, {1, 4, 7}, {2, 5, 8}}}},
        // The first corner decides: later corners are read as far as that form matches.
        {"short corners keep the first corner's normal",
         "f 1/1/1 2/2 3/3",
         {{{0, 1, 2}, {0, 1, 2}, {0, 0, 0}}}},
        {"a position corner keeps the texture and normal of the one before",
         "f 1/1/1 2 3/3",
         {{{0, 1, 2}, {0, 0, 2}, {0, 0, 0}}}},
        {"a position corner in the position//normal form keeps the normal",
         "f 1//4 2 3//6",
         {{{0, 1, 2}, {N, N, N}, {3, 3, 5}}}},
        {"tabs, runs of spaces and a trailing comment",
         "f\t1  2 \t 3   # a triangle",
         {{{0, 1, 2}, {N, N, N}, {N, N, N}}}},
        {"a comment right after the last corner", "f 1 2 3#x", {{{0, 1, 2}, {N, N, N}, {N, N, N}}}},
        {"four corners make a fan of two",
         "f 1 2 3 4",
         {{{0, 1, 2}, {N, N, N}, {N, N, N}}, {{0, 2, 3}, {N, N, N}, {N, N, N}}}},
        {"five corners make a fan of three",
         "f 1/1/1 2/2/2 3/3/3 4/4/4 5/5/5",
         {{{0, 1, 2}, {0, 1, 2}, {0, 1, 2}},
          {{0, 2, 3}, {0, 2, 3}, {0, 2, 3}},
          {{0, 3, 4}, {0, 3, 4}, {0, 3, 4}}}},
        {"triangle ids run over the whole file",
         "f 1 2 3 4\nf 2 3 4\nf 9 8 7 6 5",
         {{{0, 1, 2}, {N, N, N}, {N, N, N}},
          {{0, 2, 3}, {N, N, N}, {N, N, N}},
          {{1, 2, 3}, {N, N, N}, {N, N, N}},
          {{8, 7, 6}, {N, N, N}, {N, N, N}},
          {{8, 6, 5}, {N, N, N}, {N, N, N}},
          {{8, 5, 4}, {N, N, N}, {N, N, N}}}},
        // A texture-coordinate or normal number of 0 names none of its kind.
        {"zero texture and normal numbers",
         "f 1/0/0 2/0/0 3/0/0",
         {{{0, 1, 2}, {N, N, N}, {N, N, N}}}},
        {"any word beginning with f is a face", "face 1 2 3", {{{0, 1, 2}, {N, N, N}, {N, N, N}}}},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ObjIO io;
        // Each case loads into a new ObjIO, so no result can come from an earlier case. A load
        // that fails ends the whole test here, and the remaining cases do not run.
        ASSERT_TRUE(loadText(io, nineOfEach() + c.faces + "\n"));
        expectCorners(trianglesOf(io), c.expected);
        EXPECT_EQ(io.getTriangleCount(), c.expected.size());
        std::vector<int32_t> indices;
        io.getPositionIndices(indices);
        // Must stop the test on a mismatch, since the loop below uses the size of indices to reach
        // into the expected triangles.
        ASSERT_EQ(indices.size(), 3 * c.expected.size());
        for (size_t i = 0; i < indices.size(); ++i) {
            // The flat list holds three indices for each triangle: entry 4 is triangle 1, corner
            // 1. This checks that it agrees with the positions in the triangle records.
            EXPECT_EQ(indices[i], c.expected[i / 3].position[i % 3]);
        }
        expectConsistent(io);
    }
}

// Negative numbers count back from the statements of their kind read before the face.
TEST(ObjIOFaces, RelativeReferencesOfAllThreeKinds) {
    // With four statements of a kind read so far, -1 gives 4 - 1 = 3 and -4 gives 0. In the case
    // that adds a fifth of each, the second face's -1 gives 4, while the first face keeps its
    // indices from a base of four.
    const std::vector<FaceCase> cases = {
        {"texture coordinates", "f 1/-1 2/-2 3/-4", {{{0, 1, 2}, {3, 2, 0}, {N, N, N}}}},
        {"positions", "f -1 -2 -4", {{{3, 2, 0}, {N, N, N}, {N, N, N}}}},
        {"normals", "f 1//-1 2//-3 3//-4", {{{0, 1, 2}, {N, N, N}, {3, 1, 0}}}},
        {"all three", "f -4/-3/-2 -3/-2/-1 -2/-1/-4", {{{0, 1, 2}, {1, 2, 3}, {2, 3, 0}}}},
        // Only the statements before the face count: a later "v" moves the base.
        {"base follows the statements read so far",
         "f -1 -2 -3\nv 5 5 5\nvt 0 1\nvn 1 0 0\nf -1/-1/-1 -2/-2/-2 -3/-3/-3",
         {{{3, 2, 1}, {N, N, N}, {N, N, N}}, {{4, 3, 2}, {4, 3, 2}, {4, 3, 2}}}},
        // Statements after the face do not count, although the file's totals include them.
        {"later texture coordinates and normals do not count",
         "f 1/-1/-1 2/-2/-3 3/-4/-2\nvt 0 1\nvn 1 0 0\nvt 1 1\nvn 0 0 1",
         {{{0, 1, 2}, {3, 2, 0}, {3, 1, 2}}}},
    };
    std::string four = positionLines(4);
    // Four of each kind make the base the same for positions, texture coordinates and normals. The
    // values may repeat because these cases compare indices only.
    for (int i = 0; i < 4; ++i) four += "vt 0.5 0.5\nvn 0 1 0\n";
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ObjIO io;
        ASSERT_TRUE(loadText(io, four + c.faces + "\n"));
        expectCorners(trianglesOf(io), c.expected);
        expectConsistent(io);
    }
}

// Out-of-range texture-coordinate and normal references are kept as computed; only an
// undefined position makes the load fail.
TEST(ObjIOFaces, TextureAndNormalReferencesOutsideTheirListsAreKept) {
    ObjIO io;
    ASSERT_TRUE(loadText(io, positionLines(3) + "vt 0 0\nvn 0 0 1\nf 1/-3/7 2/5/-2 3/1/1\n"));
    // With one "vt" and one "vn", texture numbers -3, 5 and 1 become 1 - 3 = -2, 5 - 1 = 4 and 0;
    // normal numbers 7, -2 and 1 become 6, -1 and 0. A relative reference that falls just before
    // its list thus ends at -1, the same value as N.
    expectCorners(trianglesOf(io), {{{0, 1, 2}, {-2, 4, 0}, {6, -1, 0}}});
}

TEST(ObjIOFaces, ForwardPositionReferencesAreDefined) {
    ObjIO io;
    // A positive position number is valid if any line of the file defines it, so it can be judged
    // only once the total is known. A negative one is resolved from the positions read before its
    // face.
    ASSERT_TRUE(loadText(io, "f 1 2 3\n" + positionLines(3)));
    expectCorners(trianglesOf(io), {{{0, 1, 2}, {N, N, N}, {N, N, N}}});
}

// Value lines and the flat floats they should give. The text has to end in a line feed, because
// the tests append a face straight after it.
struct ValueCase {
    const char* name;
    const char* text;
    std::vector<float> expected;
};

// Compares floats exactly, without a tolerance, so the reader must round to the same float as the
// compiler does for the literal. A NaN would not compare equal, so this helper cannot be used for
// one.
void expectFloats(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "float " << i;
}

TEST(ObjIOValues, PositionAndNormalFloats) {
    const std::vector<ValueCase> positionCases = {
        {"three per line", "v 1 2 3\nv -4.5 5e-1 6\n", {1, 2, 3, -4.5f, 0.5f, 6}},
        // Numbers after the first three (w, vertex colours) are left out.
        {"w", "v 1 2 3 0.5\n", {1, 2, 3}},
        {"vertex colours", "v 1 2 3 0.1 0.2 0.3\n", {1, 2, 3}},
        {"tabs, runs of spaces and CRLF", "v\t1   2 \t3\r\n", {1, 2, 3}},
        {"trailing comment", "v 1 2 3 # a corner\nv 4 5 6#\n", {1, 2, 3, 4, 5, 6}},
        {"number forms", "v 1e-2 +2. .5\n", {1e-2f, 2, 0.5f}},
        {"hexadecimal", "v 0x10 0x1p-1 -0x2\n", {16, 0.5f, -2}},
    };
    for (const ValueCase& c : positionCases) {
        SCOPED_TRACE(c.name);
        ObjIO io;
        // The face names position 1 three times, which is accepted and stays valid however many
        // positions the case defines.
        ASSERT_TRUE(loadText(io, std::string(c.text) + "f 1 1 1\n"));
        expectFloats(attributeOf(io, VERTEX_POSITION), c.expected);
    }
    const std::vector<ValueCase> normalCases = {
        {"three per line", "vn 0 0 1\nvn 1 0 0\n", {0, 0, 1, 1, 0, 0}},
        {"extra numbers and a comment", "vn 0.5 0 0 1\nvn 1 2 3 # up\n", {0.5f, 0, 0, 1, 2, 3}},
    };
    for (const ValueCase& c : normalCases) {
        SCOPED_TRACE(c.name);
        ObjIO io;
        // The position is there for the face to name. The face refers to no normal, yet the
        // normals must still be returned, so the array follows the "vn" lines and not their use.
        ASSERT_TRUE(loadText(io, std::string("v 0 0 0\n") + c.text + "f 1 1 1\n"));
        expectFloats(attributeOf(io, VERTEX_NORMAL), c.expected);
    }
}

// The stride is in bytes: 8 for two floats and 12 for three. It applies to all the coordinates of
// a file.
struct TexCoordCase {
    const char* name;
    const char* lines;
    uint64_t stride;
    std::vector<float> expected;
};

TEST(ObjIOValues, TextureCoordinateComponents) {
    // The widest line sets the size for the whole file, with a minimum of two and a maximum of
    // three. In "vt 1 2", "vt 3 4 5", "vt 6 7" the second line makes it three, so the first is
    // padded as well and the result is nine floats.
    const std::vector<TexCoordCase> cases = {
        {"two floats", "vt 0.25 0.5\nvt 1 0\n", 8, {0.25f, 0.5f, 1, 0}},
        // One float per line still gives two components; the missing v is 0.
        {"one float", "vt 0.25\nvt 0.75\n", 8, {0.25f, 0, 0.75f, 0}},
        {"one float after two", "vt 0.25 0.5\nvt 0.75\n", 8, {0.25f, 0.5f, 0.75f, 0}},
        {"three floats", "vt 0.25 0.5 1\nvt 1 0 0.5\n", 12, {0.25f, 0.5f, 1, 1, 0, 0.5f}},
        // One three-float line makes every coordinate three floats long; a missing w is 0.
        {"one line of three", "vt 1 2\nvt 3 4 5\nvt 6 7\n", 12, {1, 2, 0, 3, 4, 5, 6, 7, 0}},
        // Never more than three; further numbers are left out.
        {"four floats", "vt 1 2 3 4\nvt 5 6 7 8\n", 12, {1, 2, 3, 5, 6, 7}},
        {"words after the floats", "vt 1 2 # comment\n", 8, {1, 2}},
    };
    for (const TexCoordCase& c : cases) {
        SCOPED_TRACE(c.name);
        ObjIO io;
        ASSERT_TRUE(loadText(io, std::string("v 0 0 0\n") + c.lines + "f 1/1 1/1 1/1\n"));
        EXPECT_EQ(texCoordStrideOf(io), c.stride);
        expectFloats(attributeOf(io, TEX_COORD0), c.expected);
        expectConsistent(io);
    }
}

// A null text asks the test to build the long comment itself. The positions count is compared only
// when the load succeeds, the triangle count in both outcomes.
struct StatementCase {
    const char* name;
    const char* text;
    bool loads;
    uint32_t positions;
    uint32_t triangles;
};

TEST(ObjIOStatements, ChosenByTheFirstCharacters) {
    // Words such as "g", "usemtl", "o", "l" or a bare number skip their line, even when statement
    // letters follow. A word beginning with "v" is not skipped that way: "vnormal" reads as a
    // normal, while "vertex" and "vp" fail the load.
    const std::vector<StatementCase> cases = {
        {"comment", "# v 1 2 3\nv 1 2 3\nf 1 1 1\n", true, 1, 1},
        {"groups and materials", "mtllib a.mtl\ng v 1\nusemtl v\nv 1 2 3\nf 1 1 1\n", true, 1, 1},
        {"object named like a statement", "o v\no f 1 2 3\nv 1 2 3\n", true, 1, 0},
        {"line and number lines", "v 1 2 3\nl 1 1\n1 2 3\nf 1 1 1\n", true, 1, 1},
        {"vertex word is not v", "vertex 1 2 3\n", false, 0, 0},
        {"parameter-space vertex", "v 1 2 3\nvp 0.5 0.5\n", false, 1, 0},
        {"vn-prefixed word is a normal", "v 1 2 3\nvnormal 0 0 1\nf 1//1 1//1 1//1\n", true, 1, 1},
        // Every skipped line is skipped to its end, however long.
        {"long comment", nullptr, true, 1, 1},
    };
    for (const StatementCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        if (c.text) {
            text = c.text;
        } else {
            // If the end of this comment were read as a statement, "v 9 9 9" would add a second
            // position and the expected count of 1 would fail.
            text = "# " + std::string(126, 'x') + " v 9 9 9\nv 1 2 3\nf 1 1 1\n";
        }
        ObjIO io;
        EXPECT_EQ(loadText(io, text), c.loads);
        EXPECT_EQ(io.getTriangleCount(), c.triangles);
        if (c.loads) {
            EXPECT_EQ(attributeOf(io, VERTEX_POSITION).size(), 3u * c.positions);
            expectConsistent(io);
        }
    }
    // Past 127 characters, the rest of a comment, a material path or a group or object name
    // that reads like a statement is still part of the skipped line.
    for (const char* statement : {"# ", "mtllib ", "usemtl ", "g ", "o ", "l "}) {
        SCOPED_TRACE(statement);
        // Each tail would leave its own trace if it were read: another position, a texture
        // coordinate, a triangle, a smoothing group named "4", or a refused load for "vp" and
        // "1,5". The checks below look for each of these.
        for (const char* tail : {" v 9 9 9", " vt 0.5", " f 1 1 1", " s 4", " vp 1", " v 1,5"}) {
            SCOPED_TRACE(tail);
            ObjIO io;
            // The tail starts right after the first 127 characters that follow the word.
            ASSERT_TRUE(
                loadText(io, statement + std::string(126, 'x') + tail + "\nv 1 2 3\nf 1 1 1\n"));
            expectFloats(attributeOf(io, VERTEX_POSITION), {1, 2, 3});
            EXPECT_EQ(attributeOf(io, TEX_COORD0).size(), 0u);
            EXPECT_EQ(io.getTriangleCount(), 1u);
            EXPECT_EQ(groupNamesOf(io, SMOOTHING_GROUP), std::vector<std::string>{"default"});
        }
    }
}

struct NamesCase {
    const char* name;
    const char* text;
    std::vector<std::string> expected;
};

// The order is position, triangle indices, normal, texture coordinate, whatever the order in the
// file, and a kind with no data is left out. The case with everything starts with "vt" and defines
// its position after the face.
TEST(ObjIOStatements, AttributeNamesInFixedOrder) {
    const std::vector<NamesCase> cases = {
        {"empty file", "", {}},
        {"positions only", "v 1 2 3\n", {"VERTEX_POSITION"}},
        {"positions and faces", "v 1 2 3\nf 1 1 1\n", {"VERTEX_POSITION", "TRIANGLE_INDICES"}},
        {"no normals",
         "vt 0 0\nv 1 2 3\nf 1/1 1/1 1/1\n",
         {"VERTEX_POSITION", "TRIANGLE_INDICES", "TEX_COORD0"}},
        {"everything, texture coordinates first",
         "vt 0 0\nvn 0 0 1\nf 1/1/1 1/1/1 1/1/1\nv 1 2 3\n",
         {"VERTEX_POSITION", "TRIANGLE_INDICES", "VERTEX_NORMAL", "TEX_COORD0"}},
        {"normals only", "vn 0 0 1\n", {"VERTEX_NORMAL"}},
    };
    for (const NamesCase& c : cases) {
        SCOPED_TRACE(c.name);
        ObjIO io;
        ASSERT_TRUE(loadText(io, c.text));
        EXPECT_EQ(attributeNamesOf(io), c.expected);
    }
}

// Loads a file from disk instead of text built in the test, and checks totals, names, first
// triangles and groups together. The three lists differ in length (8 positions, 6 normals, 14
// texture coordinates), so a mix-up between their counts would show.
TEST(ObjIOFixture, CubeWithEveryKindOfData) {
    ObjIO io;
    ASSERT_TRUE(io.load(fixture("cube.obj").c_str()));
    expectConsistent(io);
    EXPECT_EQ(io.getTriangleCount(), 12u);
    EXPECT_EQ(attributeOf(io, VERTEX_POSITION).size(), 8u * 3);
    EXPECT_EQ(attributeOf(io, VERTEX_NORMAL).size(), 6u * 3);
    EXPECT_EQ(attributeOf(io, TEX_COORD0).size(), 14u * 2);
    EXPECT_EQ(attributeNamesOf(io), (std::vector<std::string>{"VERTEX_POSITION", "TRIANGLE_INDICES",
                                                              "VERTEX_NORMAL", "TEX_COORD0"}));
    const std::vector<TriInfo> triangles = trianglesOf(io);
    // First face "f 1/1/1 2/2/1 3/3/1 4/4/1": two triangles fanned from corner 1.
    expectCorners({triangles[0], triangles[1]},
                  {{{0, 1, 2}, {0, 1, 2}, {0, 0, 0}}, {{0, 2, 3}, {0, 2, 3}, {0, 0, 0}}});
    EXPECT_EQ(groupNamesOf(io, SMOOTHING_GROUP), (std::vector<std::string>{"1", "2", "default"}));
    // The smoothing groups do not carry over to this grouping, which holds the single name
    // "default".
    EXPECT_EQ(groupNamesOf(io, TEXCOORD_GROUP), (std::vector<std::string>{"default"}));
}

}  // namespace
