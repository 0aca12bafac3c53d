/*
 * Feeds small meshes to a MeshPreprocessor and checks how triangle corners become output vertices.
 * A test stores positions, optional normals and texture coordinates, and triangle records, then
 * reads the results, mostly through the shared helper run. The expected results follow one model:
 * records are taken in ascending group key, the lowest key that uses a position keeps its vertex
 * number, and later keys or differing texture coordinates append vertices after the input
 * positions. Processing is started by a query and happens once, so inputs must be set before the
 * first such query. The last test checks the same model on random meshes with its own bookkeeping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <numeric>
#include <random>

#include "MeshPreprocessorTestSupport.h"

using namespace preproc_test;

namespace {

// The argument counts floats, not vertices: three vertices need zeros(9).
std::vector<float> zeros(size_t n) {
    return std::vector<float>(n, 0.0f);
}

}  // namespace

// ---------------------------------------------------------------- inputs and queries

TEST(MeshPreprocessorInput, AcceptsOnlyTheFourInputNames) {
    // Names match exactly, including case. The two group names are refused, although the records
    // carry smoothing and texture-coordinate groups, and an empty or null name is refused as well.
    struct Case {
        const char* name;
        bool accepted;
    } cases[] = {
        {"VERTEX_POSITION", true},
        {"VERTEX_NORMAL", true},
        {"TEX_COORD0", true},
        {"TRIANGLE_INDICES", true},
        {"SMOOTHING_GROUP", false},
        {"TEXCOORD_GROUP", false},
        {"", false},
        {"vertex_position", false},
        {nullptr, false},
    };
    const std::vector<float> data = positions(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        MeshPreprocessor mp;
        EXPECT_EQ(mp.setInput(c.name, data.data(), 3, 3), c.accepted);
    }
}

TEST(MeshPreprocessorInput, RefusedNameStoresNothing) {
    const std::vector<float> data = positions(3);
    MeshPreprocessor mp;
    EXPECT_FALSE(mp.setInput("SMOOTHING_GROUP", data.data(), 3, 3));
    // A record is still supplied, so the empty index list below comes from the absent positions
    // and not from a lack of triangles.
    mp.setTriInfos({tri({0, 1, 2})});
    Output out = run(mp);
    // Nothing arrived as positions, so there is nothing to index.
    EXPECT_TRUE(out.positions.empty());
    EXPECT_TRUE(out.indices.empty());
    EXPECT_EQ(mp.getCount(VERTEX_POSITION), 0u);
}

// A null array is judged together with its element count: with elements it is refused, with zero
// elements it is accepted. A refused call must leave earlier data of that name as it was, which
// the comparison of out.positions with data shows.
TEST(MeshPreprocessorInput, NullArrayWithElementsIsRefusedAndKeepsEarlierInput) {
    const std::vector<float> data = positions(3);
    MeshPreprocessor mp;
    ASSERT_TRUE(mp.setInput(VERTEX_POSITION, data.data(), 3, 3));
    EXPECT_FALSE(mp.setInput(VERTEX_POSITION, nullptr, 3, 3));
    EXPECT_FALSE(mp.setInput(VERTEX_NORMAL, nullptr, 3, 1));
    EXPECT_FALSE(mp.setInput(TEX_COORD0, nullptr, 2, 1));
    EXPECT_TRUE(mp.setInput(TEX_COORD0, nullptr, 2, 0));  // an empty input
    // The corners use normal index 0, which would be usable if the refused one-element normal
    // input had been recorded. That makes the normalsGiven check below meaningful.
    mp.setTriInfos({tri({0, 1, 2}, {0, 0, 0})});
    Output out = run(mp);
    EXPECT_EQ(out.positions, data);
    EXPECT_EQ(out.indices, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_FALSE(out.normalsGiven);  // no normals were stored
}

TEST(MeshPreprocessorInput, NamesAreComparedByText) {
    const std::vector<float> data = positions(3);
    // The name sits in a local buffer, whose address differs from that of any name constant, so a
    // lookup that compared pointers would fail here.
    char name[32];
    std::strcpy(name, "VERTEX_POSITION");
    MeshPreprocessor mp;
    EXPECT_TRUE(mp.setInput(name, data.data(), 3, 3));
    mp.setTriInfos({tri({0, 1, 2})});
    std::vector<float> out;
    std::strcpy(name, "VERTEX_POSITION");
    EXPECT_TRUE(mp.getAttribute(name, out));
    EXPECT_EQ(out, data);
    EXPECT_EQ(mp.getCount(name), 3u);
}

TEST(MeshPreprocessorInput, LaterInputOfTheSameNameReplacesTheEarlier) {
    const std::vector<float> first = positions(3);
    std::vector<float> second = positions(3);
    // The offset makes the second array differ from the first, so the final comparison tells which
    // one was used.
    for (float& f : second) f += 0.25f;
    MeshPreprocessor mp;
    mp.setInput(VERTEX_POSITION, first.data(), 3, 3);
    mp.setInput(VERTEX_POSITION, second.data(), 3, 3);
    mp.setTriInfos({tri({0, 1, 2})});
    EXPECT_EQ(run(mp).positions, second);
}

// TRIANGLE_INDICES is valid for setInput and getCount but not here, because indices are read
// through getIndices. The destination starts with two values so that clearing or resizing it on
// refusal would be noticed.
TEST(MeshPreprocessorQuery, GetAttributeRefusesOtherNamesAndLeavesDestination) {
    Input in;
    in.positions = positions(3);
    in.records = {tri({0, 1, 2})};
    MeshPreprocessor mp;
    feed(mp, in);
    // The cast is needed: a bare nullptr has its own type, and the element type of the braced list
    // could not be deduced from it together with the string literals.
    for (const char* name : {"TRIANGLE_INDICES", "SMOOTHING_GROUP", "", (const char*)nullptr}) {
        SCOPED_TRACE(name ? name : "(null)");
        std::vector<float> out = {1.0f, 2.0f};
        EXPECT_FALSE(mp.getAttribute(name, out));
        EXPECT_EQ(out, (std::vector<float>{1.0f, 2.0f}));
    }
}

TEST(MeshPreprocessorQuery, GetCountByName) {
    Input in;
    in.positions = positions(4);
    in.texCoords = texCoords(2, 2);
    // The second triangle's texture coordinate at position 0 differs: one vertex more.
    in.records = {tri({0, 1, 2}, kNone, {0, 0, 0}), tri({0, 2, 3}, kNone, {1, 0, 0})};
    // Vertex names report the number of output vertices, here 4 positions plus 1 split, even for
    // normals, which were not supplied. TRIANGLE_INDICES reports triangles, so 2 and not 6.
    // Unknown and null names give 0.
    struct Case {
        const char* name;
        uint64_t count;
    } cases[] = {
        {"VERTEX_POSITION", 5},  {"VERTEX_NORMAL", 5},   {"TEX_COORD0", 5},
        {"TRIANGLE_INDICES", 2}, {"SMOOTHING_GROUP", 0}, {nullptr, 0},
    };
    MeshPreprocessor mp;
    feed(mp, in);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(mp.getCount(c.name), c.count);
    }
}

// A caller that asks for indices first gets an empty list, not an error; another query such as
// getTriangleCount has to run the processing beforehand.
TEST(MeshPreprocessorQuery, GetIndicesDoesNotProcess) {
    Input in;
    in.positions = positions(4);
    in.records = {tri({0, 1, 2}), tri({0, 2, 3})};
    MeshPreprocessor mp;
    feed(mp, in);

    // Filled beforehand to show that getIndices replaces the old content even when it has nothing
    // to deliver.
    std::vector<int32_t> indices = {7, 7};
    mp.getIndices(indices);
    EXPECT_TRUE(indices.empty());

    const uint64_t triangles = mp.getTriangleCount();
    EXPECT_EQ(triangles, 2u);
    mp.getIndices(indices);
    EXPECT_EQ(indices.size(), 3 * triangles);
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
}

TEST(MeshPreprocessorQuery, ProcessesOnceWhicheverQueryComesFirst) {
    Input in;
    in.positions = positions(4);
    in.texCoords = texCoords(2, 2);
    in.records = {tri({0, 1, 2}, kNone, {0, 0, 0}), tri({0, 2, 3}, kNone, {1, 0, 0})};
    // Position 0 is first used with texture coordinate 0 and keeps vertex 0. The second triangle
    // uses it with 1, so that corner gets vertex 4, the first number after the four positions.
    // Position 2 has coordinate 0 both times and is shared.
    const std::vector<int32_t> expected = {0, 1, 2, 4, 2, 3};

    // Each round makes a different query the first one on a fresh object, including a count for an
    // unknown name, and expects the same final result.
    for (int first = 0; first < 3; ++first) {
        SCOPED_TRACE(first);
        MeshPreprocessor mp;
        feed(mp, in);
        std::vector<float> scratch;
        if (first == 0) mp.getTriangleCount();
        if (first == 1) mp.getAttribute(TEX_COORD0, scratch);
        if (first == 2) mp.getCount("no such name");

        // Repeated requests must not append the positions again or split anew.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(mp.getTriangleCount(), 2u);
            EXPECT_EQ(mp.getCount(VERTEX_POSITION), 5u);
            std::vector<float> pos;
            mp.getAttribute(VERTEX_POSITION, pos);
            // Five vertices of three floats each; appending the positions a second time would make
            // this grow.
            EXPECT_EQ(pos.size(), 15u);
        }
        std::vector<int32_t> indices;
        mp.getIndices(indices);
        EXPECT_EQ(indices, expected);
    }
}

TEST(MeshPreprocessorQuery, InputsAfterProcessingDoNotChangeOutputs) {
    Input in;
    in.positions = positions(3);
    in.records = {tri({0, 1, 2})};
    MeshPreprocessor mp;
    feed(mp, in);
    // This query does the processing. Without it the inputs set below would simply replace the
    // earlier ones and the test would prove nothing.
    ASSERT_EQ(mp.getTriangleCount(), 1u);

    // Twice the positions and two records, so reprocessing would show up in the triangle count,
    // the positions and the indices.
    const std::vector<float> other = positions(6);
    mp.setInput(VERTEX_POSITION, other.data(), 3, 6);
    mp.setTriInfos({tri({3, 4, 5}), tri({0, 1, 2})});
    Output out = run(mp);
    EXPECT_EQ(mp.getTriangleCount(), 1u);
    EXPECT_EQ(out.positions, in.positions);
    EXPECT_EQ(out.indices, (std::vector<int32_t>{0, 1, 2}));
}

// ---------------------------------------------------------------- seam splits

TEST(MeshPreprocessorSeams, OneKeyWithoutTexCoordsAddsNoVertex) {
    Input in;
    in.positions = positions(5);
    // Positions are shared among four triangles with the same key and no texture coordinates, so
    // nothing tells their corners apart and the output indices equal the input ones.
    in.records = {tri({0, 1, 2}), tri({0, 2, 3}), tri({1, 3, 2}), tri({4, 3, 1})};
    MeshPreprocessor mp;
    feed(mp, in);
    Output out = run(mp);
    EXPECT_EQ(out.positions, in.positions);
    EXPECT_EQ(out.indices, (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 1, 3, 2, 4, 3, 1}));
    EXPECT_EQ(mp.getCount(VERTEX_POSITION), 5u);
}

// A corner shares the vertex its position already has only if the texture coordinate index agrees.
// A vertex made by such a split is not reused: in the second case both later triangles use
// position 0 with coordinate 7, yet they get vertices 4 and 5. Code that merged them would change
// the vertex numbers expected here.
TEST(MeshPreprocessorSeams, DifferentTexCoordAtAPositionMakesANewVertexPerCorner) {
    struct Case {
        const char* label;
        std::vector<TriInfo> records;
        std::vector<int32_t> indices;
        std::vector<int32_t> sourceOf;  // input position of each output vertex
        std::vector<int32_t> texOf;     // texture coordinate of each output vertex
    } cases[] = {
        {"3 then 7",
         {tri({0, 1, 2}, kNone, {3, 4, 5}), tri({0, 2, 3}, kNone, {7, 5, 6})},
         {0, 1, 2, 4, 2, 3},
         {0, 1, 2, 3, 0},
         {3, 4, 5, 6, 7}},
        {"3 then 7 then 7",
         {tri({0, 1, 2}, kNone, {3, 4, 5}), tri({0, 2, 3}, kNone, {7, 5, 6}),
          tri({0, 3, 1}, kNone, {7, 6, 4})},
         {0, 1, 2, 4, 2, 3, 5, 3, 1},
         {0, 1, 2, 3, 0, 0},
         {3, 4, 5, 6, 7, 7}},
        {"3 then 3 shares",
         {tri({0, 1, 2}, kNone, {3, 4, 5}), tri({0, 2, 3}, kNone, {3, 5, 6})},
         {0, 1, 2, 0, 2, 3},
         {0, 1, 2, 3},
         {3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Input in;
        in.positions = positions(4);
        in.texCoords = texCoords(8, 2);
        in.records = c.records;
        MeshPreprocessor mp;
        feed(mp, in);
        Output out = run(mp);
        EXPECT_EQ(out.indices, c.indices);
        // Fatal on a mismatch, because the loop below reads the output arrays up to the expected
        // vertex count.
        ASSERT_EQ(mp.getCount(VERTEX_POSITION), c.sourceOf.size());
        ASSERT_TRUE(out.texCoordsGiven);
        for (size_t v = 0; v < c.sourceOf.size(); ++v) {
            SCOPED_TRACE(v);
            EXPECT_EQ(triple(out.positions, v), triple(in.positions, c.sourceOf[v]));
            // Generates just enough coordinates for the wanted one to be the last. For index 7
            // that is 8 pairs, read at floats 14 and 15. The output has three floats per vertex,
            // so a two-component input is expected with 0 as its third.
            const std::vector<float> t = texCoords(c.texOf[v] + 1, 2);
            EXPECT_EQ(triple(out.texCoords, v),
                      (std::array<float, 3>{t[2 * c.texOf[v]], t[2 * c.texOf[v] + 1], 0.0f}));
        }
    }
}

TEST(MeshPreprocessorSeams, PositionFirstUsedWithoutTexCoordGetsZerosAndTheOthersKeepTheirs) {
    Input in;
    in.positions = positions(4);
    in.texCoords = texCoords(3, 2);
    // The first triangle creates vertices 0, 1 and 2 without a texture coordinate. Having none
    // differs from having one, so the second triangle cannot reuse 0 and 2. Position 3 is new to
    // it and keeps its own number.
    in.records = {tri({0, 1, 2}), tri({0, 2, 3}, kNone, {0, 1, 2})};
    MeshPreprocessor mp;
    feed(mp, in);
    Output out = run(mp);
    // Positions 0 and 2 are met again with a texture coordinate: each gets a new vertex.
    EXPECT_EQ(out.indices, (std::vector<int32_t>{0, 1, 2, 4, 5, 3}));
    EXPECT_EQ(triple(out.positions, 4), triple(in.positions, 0));
    EXPECT_EQ(triple(out.positions, 5), triple(in.positions, 2));
    // The vertices made by corners without one get zeros; the others keep the file's.
    ASSERT_TRUE(out.texCoordsGiven);
    // Six vertices of three floats.
    ASSERT_EQ(out.texCoords.size(), 18u);
    EXPECT_EQ(mp.getCount(TEX_COORD0), 6u);
    for (size_t v : {0, 1, 2}) EXPECT_EQ(triple(out.texCoords, v), (std::array<float, 3>{0, 0, 0}));
    // The second triangle's corners become vertices 4, 5 and 3 in that order, so these take
    // texture coordinates 0, 1 and 2.
    EXPECT_EQ(triple(out.texCoords, 4), (std::array<float, 3>{0.5f, 1000, 0}));
    EXPECT_EQ(triple(out.texCoords, 5), (std::array<float, 3>{1.5f, 1001, 0}));
    EXPECT_EQ(triple(out.texCoords, 3), (std::array<float, 3>{2.5f, 1002, 0}));
}

// Texture coordinates are withheld only when no corner gives a usable one.
TEST(MeshPreprocessorSeams, NoCornerWithATexCoordWithholdsThem) {
    Input in;
    in.positions = positions(4);
    in.texCoords = texCoords(3, 2);
    // The indices cover the ways to miss a three-element input: below zero, exactly the element
    // count, and further beyond it.
    in.records = {tri({0, 1, 2}), tri({0, 2, 3}, kNone, {-1, 3, 7})};
    MeshPreprocessor mp;
    feed(mp, in);
    Output out = run(mp);
    EXPECT_FALSE(out.texCoordsGiven);
    // The destination still holds the sentinel, so a withheld attribute leaves the caller's vector
    // untouched.
    EXPECT_EQ(out.texCoords, sentinel());
}

// ---------------------------------------------------------------- groups and order

TEST(MeshPreprocessorGroups, EachLaterGroupSharesOneNewVertexPerPosition) {
    Input in;
    in.positions = positions(4);
    in.normals = normals(9);
    in.records = {
        tri({0, 1, 2}, {0, 1, 2}, kNone, 1),
        tri({0, 2, 3}, {3, 4, 5}, kNone, 2),
        tri({0, 3, 1}, {6, 7, 8}, kNone, 2),
    };
    MeshPreprocessor mp;
    feed(mp, in);
    Output out = run(mp);
    // Key (0,1,0) keeps its positions; key (0,2,0) gets vertex 4 for position 0, shared
    // by both of its triangles, 5 for position 2 and 6 for position 1; position 3 is first
    // used by (0,2,0) and stays itself.
    EXPECT_EQ(out.indices, (std::vector<int32_t>{0, 1, 2, 4, 5, 3, 4, 3, 6}));
    ASSERT_EQ(mp.getCount(VERTEX_POSITION), 7u);
    const int32_t sourceOf[7] = {0, 1, 2, 3, 0, 2, 1};
    // The normal comes from the corner that created the vertex. Vertex 4 takes normal 3 from the
    // second record, and the third record's normal 6 for the same vertex is ignored. Vertex 3
    // likewise takes 5 and not 7.
    const int32_t normalOf[7] = {0, 1, 2, 5, 3, 4, 8};
    ASSERT_TRUE(out.normalsGiven);
    for (int v = 0; v < 7; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(triple(out.positions, v), triple(in.positions, sourceOf[v]));
        EXPECT_EQ(triple(out.normals, v), triple(in.normals, normalOf[v]));
    }
}

// The key is compared position group first, then smoothing group, then texture-coordinate group,
// as signed numbers. Thus (0,9,9) precedes (1,0,0), and -1 precedes 0. The INT32_MIN and INT32_MAX
// pairs would expose a comparison done by subtraction, which overflows, or one done on unsigned
// values.
TEST(MeshPreprocessorGroups, TrianglesComeOutByAscendingSignedKey) {
    using Key = std::array<int32_t, 3>;  // position, smoothing, texture-coordinate group
    struct Case {
        Key first, second;
        bool secondComesFirst;
    } cases[] = {
        {{0, 2, 0}, {0, 1, 0}, true},
        {{0, 1, 0}, {0, 2, 0}, false},
        {{0, 0, 0}, {0, -1, 0}, true},
        {{0, 1, 5}, {0, 1, -3}, true},
        {{1, 0, 0}, {0, 9, 9}, true},
        {{0, 3, 0}, {0, 2, 7}, true},
        {{0, INT32_MIN, 0}, {0, INT32_MAX, 0}, false},
        {{0, INT32_MAX, 0}, {0, INT32_MIN, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.first[0] << "," << c.first[1] << "," << c.first[2] << " vs "
                     << c.second[0] << "," << c.second[1] << "," << c.second[2]);
        Input in;
        in.positions = positions(6);
        // The helper takes the groups as smoothing, texture coordinate, position, hence the order
        // 1, 2, 0 of the key's elements. The two triangles share no position, so no vertex is
        // split and the indices show the triangle order alone.
        in.records = {tri({0, 1, 2}, kNone, kNone, c.first[1], c.first[2], c.first[0]),
                      tri({3, 4, 5}, kNone, kNone, c.second[1], c.second[2], c.second[0])};
        MeshPreprocessor mp;
        feed(mp, in);
        const std::vector<int32_t> expected = c.secondComesFirst
                                                  ? std::vector<int32_t>{3, 4, 5, 0, 1, 2}
                                                  : std::vector<int32_t>{0, 1, 2, 3, 4, 5};
        EXPECT_EQ(run(mp).indices, expected);
    }
}

// The second record has the lower smoothing group and is handled first, so positions 1, 2 and 3
// keep their numbers. The first record then finds position 0 unused and keeps it, but needs the
// new vertices 4 and 5 for positions 1 and 2, giving 0, 4, 5.
TEST(MeshPreprocessorGroups, LowestKeyKeepsThePositionEvenWhenItComesLater) {
    Input in;
    in.positions = positions(4);
    in.records = {tri({0, 1, 2}, kNone, kNone, 2), tri({1, 2, 3}, kNone, kNone, 1)};
    MeshPreprocessor mp;
    feed(mp, in);
    Output out = run(mp);
    EXPECT_EQ(out.indices, (std::vector<int32_t>{1, 2, 3, 0, 4, 5}));
    EXPECT_EQ(triple(out.positions, 4), triple(in.positions, 1));
    EXPECT_EQ(triple(out.positions, 5), triple(in.positions, 2));
}

TEST(MeshPreprocessorGroups, TrianglesOfOneKeyKeepTheirRecordOrder) {
    Input in;
    in.positions = positions(12);
    // The two keys alternate in the input. Group 1 must come out as records 1 then 3, followed by
    // group 2 as records 0 then 2, which requires a stable ordering.
    in.records = {tri({0, 1, 2}, kNone, kNone, 2), tri({3, 4, 5}, kNone, kNone, 1),
                  tri({6, 7, 8}, kNone, kNone, 2), tri({9, 10, 11}, kNone, kNone, 1)};
    MeshPreprocessor mp;
    feed(mp, in);
    EXPECT_EQ(run(mp).indices, (std::vector<int32_t>{3, 4, 5, 9, 10, 11, 0, 1, 2, 6, 7, 8}));
}

// ---------------------------------------------------------------- normals

TEST(MeshPreprocessorNormals, FirstCornerOfTheGroupOrderGivesTheNormal) {
    struct Case {
        const char* label;
        std::vector<TriInfo> records;
        int32_t normalOfVertex0;
    } cases[] = {
        {"4 first", {tri({0, 1, 2}, {4, 1, 2}), tri({0, 2, 3}, {9, 5, 6})}, 4},
        {"9 first", {tri({0, 2, 3}, {9, 5, 6}), tri({0, 1, 2}, {4, 1, 2})}, 9},
        // Record order is not group order: the key (0,1,0) triangle is met first.
        {"group order",
         {tri({0, 2, 3}, {9, 5, 6}, kNone, 2), tri({3, 0, 1}, {7, 4, 1}, kNone, 1)},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Input in;
        in.positions = positions(4);
        in.normals = normals(10);
        in.records = c.records;
        MeshPreprocessor mp;
        feed(mp, in);
        Output out = run(mp);
        ASSERT_TRUE(out.normalsGiven);
        EXPECT_EQ(triple(out.normals, 0), triple(in.normals, c.normalOfVertex0));
    }
}

TEST(MeshPreprocessorNormals, UnusableIndexAtACreatingCornerWithholdsNormals) {
    // 3 is the number of normals and 4 the number of positions, so a range check against the wrong
    // count would be caught at 3. The extremes cover offsets that overflow when computed in 32
    // bits.
    for (int32_t bad : {-1, -5, 3, 4, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(bad);
        Input in;
        in.positions = positions(4);  // position 3 is used by no triangle
        in.normals = normals(3);
        in.records = {tri({0, 1, 2}, {0, bad, 1})};
        MeshPreprocessor mp;
        feed(mp, in);
        Output out = run(mp);
        // One unusable normal withholds the whole array, whereas a missing texture coordinate only
        // costs its own vertex zeros. The vertex count is still reported as 4.
        EXPECT_FALSE(out.normalsGiven);
        EXPECT_EQ(out.normals, sentinel());
        EXPECT_EQ(mp.getCount(VERTEX_NORMAL), 4u);
        // Kept inside, zeros where nothing could be recorded or nothing uses the vertex.
        std::vector<float> expected = {100, 200, 300, 0, 0, 0, 101, 201, 301, 0, 0, 0};
        EXPECT_EQ(MeshPreprocessorInspector::outNormals(mp), expected);
    }
}

TEST(MeshPreprocessorNormals, CornersThatCreateNothingDoNotMatter) {
    Input in;
    in.positions = positions(3);
    in.normals = normals(3);
    // The second face repeats the first without normals: it creates no vertex.
    in.records = {tri({0, 1, 2}, {0, 1, 2}), tri({2, 1, 0})};
    MeshPreprocessor mp;
    feed(mp, in);
    Output out = run(mp);
    ASSERT_TRUE(out.normalsGiven);
    EXPECT_EQ(out.normals, in.normals);
}

// With a triangle present, its corners have no usable normal or texture coordinate, so both are
// withheld. Without records no corner lacks anything, and the arrays are handed out empty.
TEST(MeshPreprocessorNormals, WithoutInputNormalsOnlyAnEmptyMeshHandsThemOut) {
    {
        Input in;
        in.positions = positions(3);
        in.records = {tri({0, 1, 2}, {0, 1, 2})};
        MeshPreprocessor mp;
        feed(mp, in);
        Output out = run(mp);
        EXPECT_FALSE(out.normalsGiven);
        EXPECT_FALSE(out.texCoordsGiven);
    }
    {
        Input in;
        in.positions = positions(3);
        MeshPreprocessor mp;
        feed(mp, in);
        Output out = run(mp);
        EXPECT_TRUE(out.normals.empty());
        EXPECT_TRUE(out.texCoords.empty());
    }
}

// ---------------------------------------------------------------- texture coordinates

TEST(MeshPreprocessorTexCoords, ComponentCountDecidesWhatIsRead) {
    struct Case {
        uint64_t components;
        bool given;
        std::array<float, 3> vertex1;  // from texture coordinate 1
    } cases[] = {
        {1, true, {1.5f, 0, 0}},       {2, true, {1.5f, 1001, 0}}, {3, true, {1.5f, 1001, 2001}},
        {4, true, {1.5f, 1001, 2001}},  // the fourth component is skipped
        {0, false, {0, 0, 0}},          // nothing to read: withheld
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        Input in;
        in.positions = positions(3);
        in.texComponents = c.components;
        // For zero components the data is generated with one, so the array itself is not empty.
        in.texCoords = texCoords(3, c.components == 0 ? 1 : static_cast<int>(c.components));
        in.records = {tri({0, 1, 2}, kNone, {2, 1, 0})};
        MeshPreprocessor mp;
        feed(mp, in);
        Output out = run(mp);
        EXPECT_EQ(out.texCoordsGiven, c.given);
        // Read through the inspector because the zero-component case withholds the coordinates
        // from the caller, yet its array must still exist and hold zeros.
        const std::vector<float>& raw = MeshPreprocessorInspector::outTexCoords(mp);
        ASSERT_EQ(raw.size(), 9u);
        EXPECT_EQ(triple(raw, 1), c.vertex1);
    }
}

// An index that names no input coordinate counts as none: that vertex gets zeros.
TEST(MeshPreprocessorTexCoords, IndexOutsideTheInputGivesThatVertexZeros) {
    // 3 is the first index past the input. INT32_MAX times two components does not fit in 32 bits,
    // so the index has to be checked before an offset is computed from it in that width.
    for (int32_t bad : {-1, 3, INT32_MAX}) {
        SCOPED_TRACE(bad);
        Input in;
        in.positions = positions(3);
        in.texCoords = texCoords(3, 2);
        in.records = {tri({0, 1, 2}, kNone, {0, 1, bad})};
        MeshPreprocessor mp;
        feed(mp, in);
        const Output out = run(mp);
        ASSERT_TRUE(out.texCoordsGiven);
        ASSERT_EQ(out.texCoords.size(), 9u);
        EXPECT_EQ(triple(out.texCoords, 0), (std::array<float, 3>{0.5f, 1000, 0}));
        EXPECT_EQ(triple(out.texCoords, 1), (std::array<float, 3>{1.5f, 1001, 0}));
        EXPECT_EQ(triple(out.texCoords, 2), (std::array<float, 3>{0, 0, 0}));
    }
}

// ---------------------------------------------------------------- degenerate input

TEST(MeshPreprocessorEmpty, NoRecordsGiveThePositionsAndZeroArrays) {
    Input in;
    in.positions = positions(3);
    in.normals = normals(2);
    in.texCoords = texCoords(2, 2);
    MeshPreprocessor mp;
    feed(mp, in);
    Output out = run(mp);
    EXPECT_EQ(mp.getTriangleCount(), 0u);
    EXPECT_TRUE(out.indices.empty());
    EXPECT_EQ(out.positions, in.positions);
    EXPECT_TRUE(out.normalsGiven);
    EXPECT_TRUE(out.texCoordsGiven);
    EXPECT_EQ(out.normals, zeros(9));
    EXPECT_EQ(out.texCoords, zeros(9));
}

TEST(MeshPreprocessorEmpty, NothingAtAllGivesEmptyOutputs) {
    MeshPreprocessor mp;
    Output out = run(mp);
    EXPECT_EQ(mp.getTriangleCount(), 0u);
    EXPECT_TRUE(out.indices.empty());
    EXPECT_TRUE(out.positions.empty());
    EXPECT_TRUE(out.normals.empty());
    EXPECT_TRUE(out.texCoords.empty());
}

// One bad corner drops the whole record, and a dropped record must leave no trace in the vertices
// or the two flags. For example, bad value 4 at corner 1 gives positions 0, 4, 1, where 0 and 1
// are valid but must not be split.
TEST(MeshPreprocessorEmpty, RecordNamingAPositionOutsideTheInputIsLeftOut) {
    for (int32_t bad : {-1, 4, INT32_MIN, INT32_MAX}) {
        for (int corner = 0; corner < 3; ++corner) {
            SCOPED_TRACE(::testing::Message() << "index " << bad << " at corner " << corner);
            Corners p = {0, 3, 1};
            p[corner] = bad;
            Input in;
            in.positions = positions(4);
            in.normals = normals(3);
            in.texCoords = texCoords(6, 2);
            // The bad record would split positions 0 and 1 (other texture coordinates) and
            // create vertices without normals if it were used.
            in.records = {tri({0, 1, 2}, {0, 1, 2}, {0, 1, 2}), tri(p, kNone, {5, 5, 5}, 7),
                          tri({1, 2, 3}, {1, 2, 0}, {1, 2, 3})};
            MeshPreprocessor mp;
            feed(mp, in);
            Output out = run(mp);
            EXPECT_EQ(mp.getTriangleCount(), 2u);
            EXPECT_EQ(out.indices, (std::vector<int32_t>{0, 1, 2, 1, 2, 3}));
            EXPECT_EQ(out.positions, in.positions);
            EXPECT_TRUE(out.normalsGiven);
            EXPECT_TRUE(out.texCoordsGiven);
        }
    }
}

// With no positions even index 0 is out of range, so both records are dropped.
TEST(MeshPreprocessorEmpty, RecordsWithoutPositionsGiveNoTriangles) {
    MeshPreprocessor mp;
    mp.setTriInfos({tri({0, 1, 2}), tri({0, 0, 0})});
    Output out = run(mp);
    EXPECT_EQ(mp.getTriangleCount(), 0u);
    EXPECT_TRUE(out.indices.empty());
    EXPECT_TRUE(out.positions.empty());
}

// ---------------------------------------------------------------- invariants

// Over many random meshes: every output corner shows its input position, the vertices
// of one corner group never mix texture coordinates or keys, each vertex's data comes from
// the first corner that uses it in output order (zeros for a texture coordinate it lacks),
// and the flags say whether every such creating corner had a usable normal and whether any
// had a usable texture coordinate.
TEST(MeshPreprocessorInvariant, OutputReproducesEveryCorner) {
    // The fixed seed repeats the same engine output on each run. The standard does not fix how the
    // distribution maps it to numbers, so the meshes may differ between standard libraries.
    std::mt19937 rng(20090817u);
    // Both bounds are inclusive. The engine is captured by reference so that its state advances
    // from call to call.
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int iteration = 0; iteration < 400; ++iteration) {
        SCOPED_TRACE(iteration);
        const int numPositions = pick(1, 10);
        const int numNormals = pick(0, 5);
        const int numTexCoords = pick(0, 5);
        const int components = pick(2, 3);
        const int numRecords = pick(0, 16);
        Input in;
        in.positions = positions(numPositions);
        in.normals = normals(numNormals);
        in.texComponents = components;
        in.texCoords = texCoords(numTexCoords, components);
        // In about half of the rounds the corners use only valid texture coordinates if there are
        // some; the other rounds mix in unusable indices.
        const bool allTex = pick(0, 1) == 1;
        for (int r = 0; r < numRecords; ++r) {
            Corners p, n, t;
            for (int c = 0; c < 3; ++c) {
                // Positions stay in range so that no record is dropped, which the triangle count
                // check below relies on. Corners of one triangle may repeat a position.
                p[c] = pick(0, numPositions - 1);
                n[c] = pick(-1, numNormals);  // numNormals itself is out of range
                t[c] =
                    allTex && numTexCoords > 0 ? pick(0, numTexCoords - 1) : pick(-1, numTexCoords);
            }
            // Smoothing groups include negative values. The product makes position group 1 rarer,
            // about one record in four.
            in.records.push_back(tri(p, n, t, pick(-2, 2), pick(0, 1), pick(0, 1) * pick(0, 1)));
        }

        MeshPreprocessor mp;
        feed(mp, in);
        Output out = run(mp);
        const uint64_t vertices = mp.getCount(VERTEX_POSITION);
        ASSERT_EQ(mp.getTriangleCount(), static_cast<uint64_t>(numRecords));
        ASSERT_EQ(out.indices.size(), 3u * numRecords);
        // Positions that no triangle uses remain in the output, so the vertex count cannot fall
        // below the input count.
        ASSERT_GE(vertices, static_cast<uint64_t>(numPositions));
        ASSERT_EQ(out.positions.size(), 3 * vertices);
        // An array exists if that input had elements, even when it is later withheld, so its size
        // is checked through the inspector.
        ASSERT_EQ(MeshPreprocessorInspector::outNormals(mp).size(), numNormals ? 3 * vertices : 0u);
        ASSERT_EQ(MeshPreprocessorInspector::outTexCoords(mp).size(),
                  numTexCoords ? 3 * vertices : 0u);

        // The output triangle order is the records stably sorted by key.
        std::vector<size_t> order(in.records.size());
        std::iota(order.begin(), order.end(), size_t(0));
        auto keyOf = [&](size_t r) {
            const TriInfo& t = in.records[r];
            return std::array<int32_t, 3>{t.positionGroup, t.smoothingGroup, t.texCoordGroup};
        };
        // Stability keeps records of one key in input order. The arrays compare element by element
        // as signed values, which is the expected key order.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return keyOf(a) < keyOf(b); });

        std::map<int32_t, std::pair<size_t, int>> creator;  // vertex -> (record, corner)
        // The start values reflect the two rules: one unusable normal is enough to clear the
        // first, one usable texture coordinate is enough to set the second.
        bool normalsUsable = true, anyTex = false;
        for (size_t k = 0; k < order.size(); ++k) {
            const TriInfo& rec = in.records[order[k]];
            for (int c = 0; c < 3; ++c) {
                const int32_t v = out.indices[3 * k + c];
                // The bounds are fatal checks because v is used to read the output arrays right
                // after.
                ASSERT_GE(v, 0);
                ASSERT_LT(static_cast<uint64_t>(v), vertices);
                EXPECT_EQ(triple(out.positions, v), triple(in.positions, rec.positionIndex[c]));
                auto it = creator.find(v);
                // Walking the corners in output order, the first one to show a vertex counts as
                // its creator. Its indices alone decide the vertex's normal, texture coordinate
                // and effect on the flags.
                if (it == creator.end()) {
                    creator[v] = {order[k], c};
                    const int32_t ni = rec.normalIndex[c];
                    const int32_t ti = rec.texCoordIndex[c];
                    const bool nOk = ni >= 0 && ni < numNormals;
                    const bool tOk = ti >= 0 && ti < numTexCoords;
                    normalsUsable = normalsUsable && nOk;
                    anyTex = anyTex || tOk;
                    if (nOk) {
                        EXPECT_EQ(triple(MeshPreprocessorInspector::outNormals(mp), v),
                                  triple(in.normals, ni));
                    }
                    if (tOk) {
                        const float* src = &in.texCoords[components * ti];
                        EXPECT_EQ(triple(MeshPreprocessorInspector::outTexCoords(mp), v),
                                  (std::array<float, 3>{src[0], src[1],
                                                        components == 3 ? src[2] : 0.0f}));
                    } else if (numTexCoords > 0) {
                        EXPECT_EQ(triple(MeshPreprocessorInspector::outTexCoords(mp), v),
                                  (std::array<float, 3>{0, 0, 0}));
                    }
                } else {
                    const TriInfo& first = in.records[it->second.first];
                    // Raw indices are compared, so even two unusable ones, such as -1 and
                    // numTexCoords, must not share a vertex. Normal indices are not compared,
                    // since corners with different normals may share.
                    EXPECT_EQ(rec.texCoordIndex[c], first.texCoordIndex[it->second.second]);
                    EXPECT_EQ(keyOf(order[k]), keyOf(it->second.first));
                }
            }
        }
        // A vertex beyond the input positions exists only because some corner needed it.
        for (uint64_t v = numPositions; v < vertices; ++v) {
            EXPECT_EQ(creator.count(static_cast<int32_t>(v)), 1u);
        }
        EXPECT_EQ(out.normalsGiven, normalsUsable || creator.empty());
        // Without triangles anyTex stays false although the coordinates are handed out, so the
        // empty case is allowed for separately.
        EXPECT_EQ(out.texCoordsGiven, anyTex || creator.empty());
    }
}
