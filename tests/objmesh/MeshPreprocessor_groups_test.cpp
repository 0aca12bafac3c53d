/*
 * Tests the path that takes named groups of triangles instead of triangle records. setGroupInput
 * checks and stores a group by kind and name; processSmoothingGroups then walks the stored
 * smoothing groups, writes their corners to the index output and copies a position for a later
 * group when an earlier one already uses it. Positions have to be set before groups are stored,
 * and the groups before they are processed. The last tests call the static helpers and the key
 * comparison directly, with maps owned by the test.
 */
#include <gtest/gtest.h>

#include <climits>

#include "MeshPreprocessorTestSupport.h"

using namespace preproc_test;
using Ints = std::vector<int32_t>;

namespace {

// A preprocessor with four positions and ten normals, as the group path expects them.
struct GroupMesh {
    // Both arrays are declared before mp, so they are filled before the constructor passes their
    // raw pointers on and are destroyed after the preprocessor.
    std::vector<float> pos = positions(4);
    std::vector<float> nor = normals(10);
    MeshPreprocessor mp;
    explicit GroupMesh(bool withNormals = true) {
        mp.setInput(VERTEX_POSITION, pos.data(), 3, 4);
        if (withNormals) mp.setInput(VERTEX_NORMAL, nor.data(), 3, 10);
    }
    Ints indices() const {
        Ints out;
        mp.getIndices(out);
        return out;
    }
};

}  // namespace

// ---------------------------------------------------------------- setGroupInput

TEST(MeshPreprocessorGroupInput, AcceptanceRules) {
    // A group is stored when its kind is one of the two known ones, its name is not null, it has
    // corners, and its data is either absent or exactly one entry per corner. Three corners thus
    // take 0 or 3 data indices, while 2 or 4 are refused. An empty name is a valid key.
    struct Case {
        const char* label;
        const char* kind;
        const char* name;
        Ints tri, data;
        bool stored;
    } cases[] = {
        {"smoothing, no data", "SMOOTHING_GROUP", "a", {0, 1, 2}, {}, true},
        {"smoothing, data per corner", "SMOOTHING_GROUP", "a", {0, 1, 2}, {3, 4, 5}, true},
        {"texcoord, data per corner", "TEXCOORD_GROUP", "a", {0, 1, 2}, {3, 4, 5}, true},
        {"data one short", "SMOOTHING_GROUP", "a", {0, 1, 2}, {3, 4}, false},
        {"data one long", "SMOOTHING_GROUP", "a", {0, 1, 2}, {3, 4, 5, 6}, false},
        {"no corners", "SMOOTHING_GROUP", "a", {}, {}, false},
        {"other kind", "VERTEX_POSITION", "a", {0, 1, 2}, {}, false},
        {"empty kind", "", "a", {0, 1, 2}, {}, false},
        {"null kind", nullptr, "a", {0, 1, 2}, {}, false},
        {"null name", "SMOOTHING_GROUP", nullptr, {0, 1, 2}, {}, false},
        {"empty name", "SMOOTHING_GROUP", "", {0, 1, 2}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GroupMesh m;
        m.mp.setGroupInput(c.kind, c.name, c.tri, c.data, {7});
        ASSERT_EQ(MeshPreprocessorInspector::groupCount(m.mp), c.stored ? 1u : 0u);
        if (!c.stored) continue;
        // Rows with a null kind or name have left the loop by now; building a std::string from a
        // null pointer would be undefined.
        const bool smoothing = std::string(c.kind) == "SMOOTHING_GROUP";
        const PreprocessorGroup* g = smoothing
                                         ? MeshPreprocessorInspector::smoothingGroup(m.mp, c.name)
                                         : MeshPreprocessorInspector::texCoordGroup(m.mp, c.name);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->m_name, c.name);
        // This counts corners, not triangles: one triangle gives 3.
        EXPECT_EQ(g->m_numCorners, c.tri.size());
        EXPECT_EQ(g->m_triIndices, c.tri);
        EXPECT_EQ(g->m_dataIndices, c.data);
        EXPECT_EQ(g->m_indexedTriangles, Ints{7});
    }
}

TEST(MeshPreprocessorGroupInput, NeedsPositionsFirst) {
    // No setInput call here: the same arguments are stored once positions exist, so only their
    // absence can cause the refusal.
    MeshPreprocessor mp;
    mp.setGroupInput(SMOOTHING_GROUP, "a", {0, 1, 2}, {}, {0});
    EXPECT_EQ(MeshPreprocessorInspector::groupCount(mp), 0u);
}

TEST(MeshPreprocessorGroupInput, SameNameReplacesWithinItsKindOnly) {
    // Three calls leave two groups: the third replaces the smoothing group "a" with its new
    // corners and triangle numbers, and the texture group of the same name keeps its own.
    GroupMesh m;
    m.mp.setGroupInput(SMOOTHING_GROUP, "a", {0, 1, 2}, {}, {0});
    m.mp.setGroupInput(TEXCOORD_GROUP, "a", {0, 1, 2}, {}, {0});
    m.mp.setGroupInput(SMOOTHING_GROUP, "a", {1, 2, 3}, {0, 1, 2}, {5});
    EXPECT_EQ(MeshPreprocessorInspector::groupCount(m.mp), 2u);
    const PreprocessorGroup* g = MeshPreprocessorInspector::smoothingGroup(m.mp, "a");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->m_triIndices, (Ints{1, 2, 3}));
    EXPECT_EQ(g->m_indexedTriangles, Ints{5});
    EXPECT_EQ(MeshPreprocessorInspector::texCoordGroup(m.mp, "a")->m_triIndices, (Ints{0, 1, 2}));
}

// Run under the leak checker: every stored and replaced record must be released.
TEST(MeshPreprocessorGroupInput, DestructionReleasesGroupsOfBothKinds) {
    // The third pass stores "a" again, so six calls leave four groups. This covers both release
    // paths, replacement in the loop and destruction when m goes out of scope.
    GroupMesh m;
    for (const char* name : {"a", "b", "a"}) {
        m.mp.setGroupInput(SMOOTHING_GROUP, name, {0, 1, 2}, {}, {0});
        m.mp.setGroupInput(TEXCOORD_GROUP, name, {0, 1, 2}, {0, 1, 2}, {0});
    }
    EXPECT_EQ(MeshPreprocessorInspector::groupCount(m.mp), 4u);
}

// ---------------------------------------------------------------- processSmoothingGroups

TEST(MeshPreprocessorSmoothingGroups, LaterGroupsGetOneVertexPerSharedPosition) {
    // Group "a" comes first and keeps positions 0 to 3. Each of them is then taken for "b", whose
    // corners 0, 3, 1, 1, 2, 0 get new vertices in order of first use: 0 becomes 4, 3 becomes 5, 1
    // becomes 6, 2 becomes 7. A position met again within the group reuses its vertex, giving 4,
    // 5, 6, 6, 7, 4.
    GroupMesh m;
    m.mp.setGroupInput(SMOOTHING_GROUP, "a", {0, 1, 2, 0, 2, 3}, {0, 1, 2, 3, 4, 5}, {0, 1});
    m.mp.setGroupInput(SMOOTHING_GROUP, "b", {0, 3, 1, 1, 2, 0}, {6, 7, 8, 9, 9, 9}, {2, 3});
    m.mp.processSmoothingGroups();

    EXPECT_EQ(m.indices(), (Ints{0, 1, 2, 0, 2, 3, 4, 5, 6, 6, 7, 4}));
    // Processing also rewrites the stored group, so its corners now name output vertices instead
    // of input positions.
    EXPECT_EQ(MeshPreprocessorInspector::smoothingGroup(m.mp, "b")->m_triIndices,
              (Ints{4, 5, 6, 6, 7, 4}));
    ASSERT_EQ(MeshPreprocessorInspector::numOutVertices(m.mp), 8u);
    const std::vector<float>& pos = MeshPreprocessorInspector::outPositions(m.mp);
    const std::vector<float>& nor = MeshPreprocessorInspector::outNormals(m.mp);
    ASSERT_EQ(pos.size(), 24u);
    ASSERT_EQ(nor.size(), 24u);
    const int32_t sourceOf[8] = {0, 1, 2, 3, 0, 3, 1, 2};
    // The first corner to reach a vertex decides its normal. Position 0 occurs in "a" with normals
    // 0 and 3 and keeps 0; vertex 6 is reached with 8 and then 9 and keeps 8.
    const int32_t normalOf[8] = {0, 1, 2, 5, 6, 7, 8, 9};
    for (int v = 0; v < 8; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(triple(pos, v), triple(m.pos, sourceOf[v]));
        EXPECT_EQ(triple(nor, v), triple(m.nor, normalOf[v]));
    }
}

TEST(MeshPreprocessorSmoothingGroups, GroupsGoInNameTextOrder) {
    // Group "2" is added first and holds the lower triangle number, yet its triangle comes out
    // second: neither insertion order nor triangle numbers decide. Its corners 0 and 1 become
    // copies 4 and 5, while position 2 is still free and keeps its index.
    GroupMesh m(false);
    m.mp.setGroupInput(SMOOTHING_GROUP, "2", {0, 1, 2}, {}, {0});
    m.mp.setGroupInput(SMOOTHING_GROUP, "10", {0, 1, 3}, {}, {1});
    m.mp.processSmoothingGroups();
    // "10" sorts before "2", so it keeps positions 0 and 1.
    EXPECT_EQ(m.indices(), (Ints{0, 1, 3, 4, 5, 2}));
    EXPECT_TRUE(MeshPreprocessorInspector::outNormals(m.mp).empty());
}

TEST(MeshPreprocessorSmoothingGroups, MalformedGroupIsRefusedWhole) {
    struct Case {
        const char* label;
        Ints tri, data, triangles;
    } cases[] = {
        {"fewer triangle numbers", {0, 1, 2, 1, 2, 3}, {}, {0}},
        {"no triangle numbers", {0, 1, 2}, {}, {}},
        {"corners not a multiple of three", {0, 1, 2, 3}, {}, {0}},
        {"position at the count", {0, 1, 4}, {}, {0}},
        {"negative position", {0, -1, 2}, {}, {0}},
        {"extreme position", {INT32_MIN, 1, INT32_MAX}, {0, 1, 2}, {0}},
    };
    // setGroupInput stores all of these, as it does not compare triangle numbers with corners or
    // check index ranges. The refusal comes from processSmoothingGroups, which needs whole
    // triangles, enough triangle numbers (two for six corners) and positions from 0 to 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GroupMesh m;
        // "0" comes first: had any of it been used, it would have claimed positions 0..2.
        m.mp.setGroupInput(SMOOTHING_GROUP, "0", c.tri, c.data, c.triangles);
        m.mp.setGroupInput(SMOOTHING_GROUP, "a", {0, 1, 2}, {0, 1, 2}, {0});
        m.mp.processSmoothingGroups();
        // If group "0" had claimed its positions, "a" would have received copies numbered from 4.
        EXPECT_EQ(m.indices(), (Ints{0, 1, 2}));
        EXPECT_EQ(MeshPreprocessorInspector::numOutVertices(m.mp), 4u);
        // A refused group stays stored with its corners unchanged.
        EXPECT_EQ(MeshPreprocessorInspector::smoothingGroup(m.mp, "0")->m_triIndices, c.tri);
    }
}

TEST(MeshPreprocessorSmoothingGroups, CornerWithoutUsableNormalLeavesItsVertexZero) {
    // With ten normals, 10 is the first index past the end. Unlike a bad position, a bad normal
    // index does not refuse the group: the triangle is kept and only that vertex gets a zero
    // normal.
    for (int32_t bad : {-1, 10, INT32_MAX}) {
        SCOPED_TRACE(bad);
        GroupMesh m;
        m.mp.setGroupInput(SMOOTHING_GROUP, "a", {0, 1, 2}, {3, bad, 4}, {0});
        m.mp.setGroupInput(SMOOTHING_GROUP, "b", {2, 3, 1}, {}, {1});
        m.mp.processSmoothingGroups();
        EXPECT_EQ(m.indices(), (Ints{0, 1, 2, 4, 3, 5}));
        const std::vector<float>& nor = MeshPreprocessorInspector::outNormals(m.mp);
        const std::vector<float> expected = {
            103, 203, 303,           // vertex 0: normal 3
            0,   0,   0,             // vertex 1: unusable index
            104, 204, 304,           // vertex 2: normal 4
            0,   0,   0,             // vertex 3: group "b" gives no normals
            0,   0,   0,   0, 0, 0,  // vertices 4, 5: likewise
        };
        EXPECT_EQ(nor, expected);
    }
}

TEST(MeshPreprocessorSmoothingGroups, LeavesRecordPathStateAlone) {
    GroupMesh m;
    const std::vector<float> tex = texCoords(3, 2);
    m.mp.setInput(TEX_COORD0, tex.data(), 2, 3);
    m.mp.setTriInfos({tri({0, 1, 2})});  // no normals: processing these would clear a flag
    m.mp.setGroupInput(SMOOTHING_GROUP, "a", {3, 2, 1}, {}, {0});
    m.mp.setGroupInput(TEXCOORD_GROUP, "t", {0, 1, 2}, {0, 1, 2}, {0});
    m.mp.processSmoothingGroups();
    EXPECT_FALSE(MeshPreprocessorInspector::processed(m.mp));
    EXPECT_TRUE(MeshPreprocessorInspector::normalsValid(m.mp));
    EXPECT_TRUE(MeshPreprocessorInspector::texCoordsValid(m.mp));
    // The texture input and the group "t" are both present, but this call produces no texture
    // output and leaves the corners of "t" as they were.
    EXPECT_TRUE(MeshPreprocessorInspector::outTexCoords(m.mp).empty());
    EXPECT_EQ(m.indices(), (Ints{3, 2, 1}));
    EXPECT_EQ(MeshPreprocessorInspector::texCoordGroup(m.mp, "t")->m_triIndices, (Ints{0, 1, 2}));

    // A second run starts its output positions afresh instead of appending to the first run's.
    m.mp.processSmoothingGroups();
    // The only group shares nothing, so the output is exactly the four input positions. Appending
    // would have left 24 floats instead of 12.
    EXPECT_EQ(MeshPreprocessorInspector::outPositions(m.mp), m.pos);
}

// ---------------------------------------------------------------- class-level helpers

TEST(MeshPreprocessorGroupMaps, UpdateCollectsKeysAndRecordsPerVertex) {
    // Records a and c share the key (0, 2, 1) and b has (0, -1, 0), so the three calls for vertex
    // 5 must give two keys, one of them with two records.
    const TriInfo a = tri({5, 6, 7}, kNone, kNone, 2, 1, 0);
    const TriInfo b = tri({5, 8, 9}, kNone, kNone, -1, 0, 0);
    const TriInfo c = tri({5, 6, 9}, kNone, kNone, 2, 1, 0);
    std::map<int32_t, std::set<TriInt, TriIntCompare>> groups;
    std::map<int32_t, std::map<TriInt, std::vector<const TriInfo*>, TriIntCompare>> triangles;
    TriInt key;
    MeshPreprocessor::updateGroupMaps(5, &a, groups, triangles, key);
    EXPECT_TRUE(key == TriInt(0, 2, 1));
    MeshPreprocessor::updateGroupMaps(5, &b, groups, triangles, key);
    EXPECT_TRUE(key == TriInt(0, -1, 0));
    MeshPreprocessor::updateGroupMaps(5, &c, groups, triangles, key);
    MeshPreprocessor::updateGroupMaps(6, &a, groups, triangles, key);

    ASSERT_EQ(groups.size(), 2u);
    ASSERT_EQ(groups[5].size(), 2u);
    // Read as unsigned, -1 would sort last.
    EXPECT_TRUE(*groups[5].begin() == TriInt(0, -1, 0));  // signed order
    EXPECT_EQ(groups[6].size(), 1u);
    // The map holds the addresses of the records, in call order, so the records must outlive it.
    EXPECT_EQ(triangles[5][TriInt(0, 2, 1)], (std::vector<const TriInfo*>{&a, &c}));
    EXPECT_EQ(triangles[5][TriInt(0, -1, 0)], (std::vector<const TriInfo*>{&b}));
    EXPECT_EQ(triangles[6][TriInt(0, 2, 1)], (std::vector<const TriInfo*>{&a}));

    // A null record leaves the caller's key as it was and creates no entry. The checks use count
    // because operator[] would insert the vertex they look for.
    key = TriInt(9, 9, 9);
    MeshPreprocessor::updateGroupMaps(7, nullptr, groups, triangles, key);
    EXPECT_TRUE(key == TriInt(9, 9, 9));
    EXPECT_EQ(groups.count(7), 0u);
    EXPECT_EQ(triangles.count(7), 0u);
}

TEST(MeshPreprocessorGroupMaps, ReplaceTriangleCornerNotesReplacementsWithoutTouchingRecord) {
    // Vertex 3 sits at corners 0 and 2, which shows that one call replaces just the first match.
    // The first note starts from the record's own corners: (3, 5, 3) becomes (9, 5, 3).
    const TriInfo r = tri({3, 5, 3});
    std::map<const TriInfo*, TriInt> replacements;

    MeshPreprocessor::replaceTriangleCorner(3, 9, &r, replacements);  // first corner only
    ASSERT_EQ(replacements.size(), 1u);
    EXPECT_TRUE(replacements[&r] == TriInt(9, 5, 3));
    MeshPreprocessor::replaceTriangleCorner(5, 7, &r, replacements);
    EXPECT_TRUE(replacements[&r] == TriInt(9, 7, 3));
    // The old vertex is looked up in the unchanged record, not in the noted triple. Searching (9,
    // 7, 3) would have found corner 2 and given (9, 7, 8).
    MeshPreprocessor::replaceTriangleCorner(3, 8, &r, replacements);  // still corner 0
    EXPECT_TRUE(replacements[&r] == TriInt(8, 7, 3));
    EXPECT_EQ(r.positionIndex[0], 3);
    EXPECT_EQ(r.positionIndex[1], 5);

    // Not a corner of the record, or no record: nothing is noted.
    MeshPreprocessor::replaceTriangleCorner(4, 1, &r, replacements);
    EXPECT_TRUE(replacements[&r] == TriInt(8, 7, 3));
    const TriInfo other = tri({0, 1, 2});
    MeshPreprocessor::replaceTriangleCorner(4, 1, &other, replacements);
    MeshPreprocessor::replaceTriangleCorner(3, 1, nullptr, replacements);
    EXPECT_EQ(replacements.size(), 1u);
}

TEST(TriIntCompare, OrdersLexicographicallyAsSigned) {
    struct Case {
        TriInt a, b;
        bool less;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, true},
        {{0, 0, 1}, {0, 0, 0}, false},
        {{0, 0, 0}, {0, 0, 0}, false},
        {{0, -1, 5}, {0, 0, 0}, true},
        {{1, 0, 0}, {0, 9, 9}, false},
        {{-1, 9, 9}, {0, 0, 0}, true},
        {{0, INT32_MIN, 0}, {0, INT32_MAX, 0}, true},
        {{0, 0, INT32_MAX}, {0, 0, INT32_MIN}, false},
    };
    // The INT32_MIN and INT32_MAX rows would catch a comparison done by subtraction, which
    // overflows there; the rows with -1 would catch an unsigned one.
    TriIntCompare less;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a.v[0] << "," << c.a.v[1] << "," << c.a.v[2] << " < "
                                          << c.b.v[0] << "," << c.b.v[1] << "," << c.b.v[2]);
        EXPECT_EQ(less(c.a, c.b), c.less);
        // Ordered containers treat two keys as the same when neither is less, so operator== has to
        // agree with that.
        EXPECT_EQ(c.a == c.b, !less(c.a, c.b) && !less(c.b, c.a));
    }
}
