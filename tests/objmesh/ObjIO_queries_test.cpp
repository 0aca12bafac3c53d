// The object's life and its queries: a new object, attribute arrays, append and replace
// contracts, text comparison of names, and what a second load leaves.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "AttributeNames.h"
#include "ObjIO.h"
#include "ObjIO_testutil.h"

using namespace objio_test;

namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<int32_t>;

// Puts one ObjIO at a time into a known state and compares what each query returns, and what it
// leaves alone, with exact expected values. Most tests load a short OBJ text through loadText and
// read it back with the objio_test helpers. Output arguments often start with marker values, which
// show whether a call replaced, extended or did not touch them. getAttributes appends to its
// lists, while the other list queries with prefilled arguments replace the content when they
// succeed. The last tests load repeatedly into one object, since each load must drop the previous
// state.
TEST(ObjIONewObject, EmptyWithTwoDefaultGroups) {
    ObjIO io;
    std::vector<const char*> kinds;
    io.getGroupKinds(kinds);
    EXPECT_EQ(texts(kinds), (Strings{"SMOOTHING_GROUP", "TEXCOORD_GROUP"}));
    // Both sides are const char*, so EXPECT_EQ compares addresses here: the query must hand out
    // the shared constants and not equal text stored elsewhere.
    EXPECT_EQ(kinds[0], SMOOTHING_GROUP);
    EXPECT_EQ(kinds[1], TEXCOORD_GROUP);
    for (const char* kind : {SMOOTHING_GROUP, TEXCOORD_GROUP}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(groupNamesOf(io, kind), (Strings{"default"}));
        GroupData group;
        // Each output gets a value that an empty default group would not produce, so the checks
        // below can tell written outputs from untouched ones.
        group.positions = {9};
        group.hasAttributes = true;
        group.attributes = {8};
        group.triangleIds = {7};
        EXPECT_TRUE(io.getGroup(kind, "default", group.positions, group.hasAttributes,
                                group.attributes, group.triangleIds));
        EXPECT_TRUE(group.positions.empty());
        EXPECT_FALSE(group.hasAttributes);
        // The 8 survives because the attribute list is not written when hasAttributes comes back
        // false. Callers must look at the flag before they use the list.
        EXPECT_EQ(group.attributes, (Ints{8}));
        EXPECT_TRUE(group.triangleIds.empty());
    }
    std::vector<const char*> names = {"kept"};
    // A refusal leaves the caller's list as it was, with its one entry.
    EXPECT_FALSE(io.getAttributeNames(names));
    EXPECT_EQ(names.size(), 1u);
    EXPECT_EQ(io.getTriangleCount(), 0u);
    std::vector<TriInfo> triangles(2);
    // Having no triangles counts as success, and the two prefilled records are dropped.
    EXPECT_TRUE(io.getTriangles(triangles));
    EXPECT_TRUE(triangles.empty());
    Ints indices = {1, 2, 3};
    io.getPositionIndices(indices);
    EXPECT_TRUE(indices.empty());
    // attributeOf also expects the call to return true, so a known attribute without data is a
    // success with no values, even before the first load.
    EXPECT_TRUE(attributeOf(io, VERTEX_POSITION).empty());
    // An empty request holds for an object without attributes, because no requested name is
    // missing.
    EXPECT_TRUE(io.hasAttributes({}));
    EXPECT_FALSE(io.hasAttributes({VERTEX_POSITION}));

    std::vector<std::vector<float>> values;
    std::vector<uint64_t> strides;
    std::vector<uint64_t> counts;
    // The marker from the earlier check has to go first, or names.empty() below could not show
    // that the refused call appended nothing.
    names.clear();
    EXPECT_FALSE(io.getAttributes(names, values, strides, counts));
    EXPECT_TRUE(names.empty() && values.empty() && strides.empty() && counts.empty());
}

TEST(ObjIONewObject, HandlesObjExtensions) {
    ObjIO io;
    const std::vector<const char*>* extensions = io.getExtensions();
    ASSERT_NE(extensions, nullptr);
    EXPECT_EQ(texts(*extensions), (Strings{"obj", "OBJ"}));
    EXPECT_EQ(io.getExtensions(), extensions);  // the object's own list
}

TEST(ObjIOAttributes, PositionsAndFacesOnly) {
    ObjIO io;
    ASSERT_TRUE(loadText(io, "v 1 2 3\nv 4 5 6\nv 7 8 9\nf 1 2 3\n"));
    std::vector<const char*> names;
    std::vector<std::vector<float>> values;
    std::vector<uint64_t> strides;
    std::vector<uint64_t> counts;
    ASSERT_TRUE(io.getAttributes(names, values, strides, counts));
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], VERTEX_POSITION);  // the shared constant itself
    EXPECT_EQ(values[0], (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Strides are in bytes and counts in elements: three floats of 4 bytes make 12, and nine
    // floats make 3 positions.
    EXPECT_EQ(strides[0], 12u);
    EXPECT_EQ(counts[0], 3u);

    std::vector<float> normals = {5, 5};
    // The file has no normals, yet the name is known: the call succeeds and clears the two old
    // values. An unknown name would return false and keep them.
    EXPECT_TRUE(io.getAttribute(VERTEX_NORMAL, normals));
    EXPECT_TRUE(normals.empty());
}

// Checks that strides, counts and value lengths agree for all three float attributes, with two-
// and three-component texture coordinates.
TEST(ObjIOAttributes, EveryKindWithStrides) {
    struct StrideCase {
        const char* name;
        const char* texCoords;
        uint64_t texStride;
    };
    // In the second case one three-component line sets the stride for the whole list: the
    // two-component line is widened too, giving 2 * 12 / 4 = 6 floats.
    const std::vector<StrideCase> cases = {
        {"two components", "vt 0 1\nvt 1 0\n", 8},
        {"three components", "vt 0 1 0.5\nvt 1 0\n", 12},
    };
    for (const StrideCase& c : cases) {
        SCOPED_TRACE(c.name);
        ObjIO io;
        ASSERT_TRUE(loadText(io, std::string("v 0 0 0\nv 1 0 0\nvn 0 0 1\n") + c.texCoords +
                                     "f 1/1/1 2/2/1 2/1/1\n"));
        std::vector<const char*> names;
        std::vector<std::vector<float>> values;
        std::vector<uint64_t> strides;
        std::vector<uint64_t> counts;
        ASSERT_TRUE(io.getAttributes(names, values, strides, counts));
        EXPECT_EQ(texts(names), (Strings{"VERTEX_POSITION", "VERTEX_NORMAL", "TEX_COORD0"}));
        EXPECT_EQ(strides, (std::vector<uint64_t>{12, 12, c.texStride}));
        // Counts follow the file's own lists and not the face corners: the single normal is used
        // by three corners and still counts once.
        EXPECT_EQ(counts, (std::vector<uint64_t>{2, 1, 2}));
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(values[i].size(), counts[i] * strides[i] / 4);
            EXPECT_EQ(values[i], attributeOf(io, names[i]));
        }
    }
}

// Two calls in a row must add their entries behind the ones already there, without clearing or
// merging. The four lists stay parallel, so entry i describes the same attribute in each of them.
TEST(ObjIOAttributes, GetAttributesAppendsToTheLists) {
    ObjIO io;
    ASSERT_TRUE(loadText(io, "v 1 2 3\nvt 0 1\nf 1/1 1/1 1/1\n"));
    std::vector<const char*> names = {"earlier"};
    std::vector<std::vector<float>> values = {{42}};
    std::vector<uint64_t> strides = {1};
    std::vector<uint64_t> counts = {1};
    ASSERT_TRUE(io.getAttributes(names, values, strides, counts));
    ASSERT_TRUE(io.getAttributes(names, values, strides, counts));
    EXPECT_EQ(texts(names), (Strings{"earlier", "VERTEX_POSITION", "TEX_COORD0", "VERTEX_POSITION",
                                     "TEX_COORD0"}));
    EXPECT_EQ(values,
              (std::vector<std::vector<float>>{{42}, {1, 2, 3}, {0, 1}, {1, 2, 3}, {0, 1}}));
    EXPECT_EQ(strides, (std::vector<uint64_t>{1, 12, 8, 12, 8}));
    EXPECT_EQ(counts, (std::vector<uint64_t>{1, 1, 1, 1, 1}));
}

// These texts load successfully, yet getAttributes refuses them and appends nothing. A true result
// from load therefore does not promise that there are attributes to fetch.
TEST(ObjIOAttributes, RefusedWithoutTrianglesOrPositions) {
    const std::vector<std::string> texts = {"v 1 2 3\nv 4 5 6\n", "vn 0 0 1\n", ""};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        ObjIO io;
        ASSERT_TRUE(loadText(io, text));
        std::vector<const char*> names;
        std::vector<std::vector<float>> values;
        std::vector<uint64_t> strides;
        std::vector<uint64_t> counts;
        EXPECT_FALSE(io.getAttributes(names, values, strides, counts));
        EXPECT_TRUE(names.empty() && values.empty() && strides.empty() && counts.empty());
    }
}

TEST(ObjIOAttributes, OneAttributeByName) {
    ObjIO io;
    ASSERT_TRUE(loadText(io, "v 1 2 3\nvn 0 1 0\nvt 0.5 0.25\nf 1/1/1 1/1/1 1/1/1\n"));
    struct NameCase {
        const char* name;
        bool found;
        // The expected content after the call. For a refused name this is the -1 put in
        // beforehand, so the table also checks that a refusal writes nothing.
        std::vector<float> values;
    };
    const std::string copy = "VERTEX_NORMAL";  // compared as text, not by pointer
    // The refused names include one that is only listed, one in the wrong case, an empty one and a
    // null pointer, which must be turned down without being read.
    const std::vector<NameCase> cases = {
        {VERTEX_POSITION, true, {1, 2, 3}},
        {copy.c_str(), true, {0, 1, 0}},
        {TEX_COORD0, true, {0.5f, 0.25f}},
        {TRIANGLE_INDICES, false, {-1}},
        {"vertex_position", false, {-1}},
        {"", false, {-1}},
        {nullptr, false, {-1}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "<null>");
        std::vector<float> values = {-1};
        EXPECT_EQ(io.getAttribute(c.name, values), c.found);
        EXPECT_EQ(values, c.values);
    }
}

// Every requested name has to be present, so one missing name fails the request wherever it
// stands. A prefix such as "TEX_COORD" does not match "TEX_COORD0", and a null entry gives false.
TEST(ObjIOAttributes, HasAttributesComparesText) {
    ObjIO io;
    ASSERT_TRUE(loadText(io, "v 1 2 3\nvt 0 0\nf 1/1 1/1 1/1\n"));
    const std::string indices = "TRIANGLE_INDICES";
    struct HasCase {
        std::vector<const char*> names;
        bool expected;
    };
    const std::vector<HasCase> cases = {
        {{}, true},
        {{indices.c_str()}, true},  // listed, though getAttribute refuses it
        {{VERTEX_POSITION, TEX_COORD0, TRIANGLE_INDICES}, true},
        {{VERTEX_POSITION, VERTEX_NORMAL}, false},
        {{VERTEX_NORMAL, VERTEX_POSITION}, false},
        {{"TEX_COORD"}, false},
        {{nullptr}, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        EXPECT_EQ(io.hasAttributes(cases[i].names), cases[i].expected);
    }
    std::vector<float> values = {3};
    EXPECT_FALSE(io.getAttribute(indices.c_str(), values));
}

TEST(ObjIOQueries, ListsAreReplaced) {
    ObjIO io;
    ASSERT_TRUE(loadText(io, positionLines(4) + "f 1 2 3 4\n"));
    // Ten entries are more than the six the quad produces, so leftovers at the end would show up.
    // The quad is split from its first corner into 0, 1, 2 and 0, 2, 3.
    Ints indices = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    io.getPositionIndices(indices);
    EXPECT_EQ(indices, (Ints{0, 1, 2, 0, 2, 3}));
    std::vector<TriInfo> triangles(5);
    ASSERT_TRUE(io.getTriangles(triangles));
    ASSERT_EQ(triangles.size(), 2u);
    EXPECT_EQ(triangles[1].triangleId, 1);
    std::vector<float> positions = {1, 2};
    ASSERT_TRUE(io.getAttribute(VERTEX_POSITION, positions));
    EXPECT_EQ(positions.size(), 12u);
}

// Changing a returned list must not reach into the object, so each change to 99 is followed by a
// fresh query that has to give 0 again.
TEST(ObjIOQueries, ResultsAreIndependentCopies) {
    ObjIO io;
    ASSERT_TRUE(loadText(io, positionLines(3) + "f 1 2 3\n"));
    std::vector<TriInfo> triangles = trianglesOf(io);
    triangles[0].positionIndex[0] = 99;
    Ints indices;
    io.getPositionIndices(indices);
    indices[0] = 99;
    EXPECT_EQ(trianglesOf(io)[0].positionIndex[0], 0);
    io.getPositionIndices(indices);
    EXPECT_EQ(indices[0], 0);
}

TEST(ObjIOLoad, EachLoadStartsFromNothing) {
    ObjIO io;
    // The first text fills everything the second lacks: a normal, a three-component texture
    // coordinate, a smoothing group and four triangles, three from the pentagon and one more.
    // Anything left over would show in the checks below.
    ASSERT_TRUE(loadText(
        io,
        positionLines(5) + "vn 0 0 1\nvt 0 0 1\ns 3\nf 1/1/1 2/1/1 3/1/1 4/1/1 5/1/1\nf 1 2 3\n"));
    // The repeated corner does not make the face disappear: it still counts as one triangle.
    ASSERT_TRUE(loadText(io, "v 1 1 1\nv 2 2 2\nf 1 2 2\n"));
    EXPECT_EQ(io.getTriangleCount(), 1u);
    // TRIANGLE_INDICES is listed here although getAttributes and getAttribute do not deliver it;
    // the indices come from getPositionIndices.
    EXPECT_EQ(attributeNamesOf(io), (Strings{"VERTEX_POSITION", "TRIANGLE_INDICES"}));
    EXPECT_EQ(attributeOf(io, VERTEX_POSITION), (std::vector<float>{1, 1, 1, 2, 2, 2}));
    EXPECT_TRUE(attributeOf(io, VERTEX_NORMAL).empty());
    EXPECT_TRUE(attributeOf(io, TEX_COORD0).empty());
    EXPECT_EQ(groupNamesOf(io, SMOOTHING_GROUP), (Strings{"default"}));
    EXPECT_EQ(groupNamesOf(io, TEXCOORD_GROUP), (Strings{"default"}));
    // Zero means that TEX_COORD0 is not handed out at all, so the earlier stride of 12 is gone
    // too.
    EXPECT_EQ(texCoordStrideOf(io), 0u);
    expectConsistent(io);

    // A failed load leaves nothing that claims to be loaded.
    EXPECT_FALSE(loadText(io, "v 1 2 3\nvp 1\n"));
    std::vector<const char*> names;
    // The position line before the rejected statement was valid, but it must not make the object
    // look loaded.
    EXPECT_FALSE(io.getAttributeNames(names));
    std::vector<std::vector<float>> values;
    std::vector<uint64_t> strides;
    std::vector<uint64_t> counts;
    EXPECT_FALSE(io.getAttributes(names, values, strides, counts));
    // getTriangles still returns true after the failed load, as trianglesOf expects, and gives an
    // empty list.
    EXPECT_TRUE(trianglesOf(io).empty());

    // The same object reads again after a failure.
    ASSERT_TRUE(loadText(io, positionLines(3) + "f 1 2 3\n"));
    EXPECT_EQ(io.getTriangleCount(), 1u);
}

// The returned pointers are borrowed from the object, so a caller who needs the names beyond the
// next load has to copy them, as texts() does.
TEST(ObjIOLoad, GroupNamePointersStayValidUntilTheNextLoad) {
    ObjIO io;
    ASSERT_TRUE(loadText(io, positionLines(3) + "s alpha\nf 1 2 3\ns beta\nf 1 2 3\n"));
    std::vector<const char*> names;
    ASSERT_TRUE(io.getGroupNames(SMOOTHING_GROUP, names));
    // Queries in between do not move the names.
    for (int i = 0; i < 3; ++i) groupOf(io, SMOOTHING_GROUP, "alpha");
    trianglesOf(io);
    // The names come in text order, and "default" is listed although both faces follow a named
    // group.
    EXPECT_EQ(texts(names), (Strings{"alpha", "beta", "default"}));
}

}  // namespace
