/*
 * Checks building meshes from flat arrays and giving them UVs. A mesh lives inside a mesh data
 * object: create puts it there, and any function set attached to the same data can then read it.
 * Polygons are described by a list of corner counts and one list of vertex indices that runs
 * through the polygons in order, and UV assignments use the same layout with UV ids.
 */
#include <gtest/gtest.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>

#include <initializer_list>
#include <string>

namespace {

MIntArray ints(std::initializer_list<int> values) {
    MIntArray out;
    for (int v : values) out.append(v);
    return out;
}

// The corners of a unit square, in order around it. The tests split it into the triangles 0 1 2
// and 0 2 3.
MFloatPointArray quadPoints() {
    MFloatPointArray points;
    points.append(0, 0, 0);
    points.append(1, 0, 0);
    points.append(1, 1, 0);
    points.append(0, 1, 0);
    return points;
}

MFloatArray floats(std::initializer_list<float> values) {
    MFloatArray out;
    for (float v : values) out.append(v);
    return out;
}

}  // namespace

TEST(MeshCreation, BuildsInsideTheMeshDataWithOneUVSet) {
    MObject data = MFnMeshData().create();
    EXPECT_EQ(data.apiType(), MFn::kMeshData);
    MStatus status;
    MFnMesh empty(data, &status);
    EXPECT_EQ(status, MS::kInvalidParameter);  // no mesh yet

    MFnMesh fn;
    // The returned object is the mesh itself, of type kMesh, while data stays the kMeshData
    // container around it.
    MObject mesh =
        fn.create(4, 2, quadPoints(), ints({3, 3}), ints({0, 1, 2, 0, 2, 3}), data, &status);
    ASSERT_TRUE(status);
    EXPECT_EQ(mesh.apiType(), MFn::kMesh);

    // A second function set, attached through the data alone, shows that the mesh was stored there
    // and not just in fn.
    MFnMesh reader(data, &status);
    ASSERT_TRUE(status);
    EXPECT_EQ(reader.numVertices(), 4);
    EXPECT_EQ(reader.numPolygons(), 2);
    MFloatPointArray points;
    reader.getPoints(points);
    ASSERT_EQ(points.length(), 4u);
    EXPECT_EQ(points[2], MFloatPoint(1, 1, 0, 1));
    MIntArray counts, connects;
    reader.getVertices(counts, connects);
    EXPECT_EQ(counts.length(), 2u);
    // Entries 0 to 2 belong to the first triangle and 3 to 5 to the second, so this is its last
    // corner.
    EXPECT_EQ(connects[5], 3);

    // A new mesh already has one UV set, map1, with no UVs in it.
    EXPECT_EQ(reader.numUVSets(), 1);
    MStringArray names;
    names.append("stale");
    ASSERT_TRUE(reader.getUVSetNames(names));
    ASSERT_EQ(names.length(), 1u);
    EXPECT_EQ(std::string(names[0].asChar()), "map1");
    EXPECT_EQ(reader.numUVs(), 0);
}

TEST(MeshCreation, RejectsInconsistentArrays) {
    struct Case {
        const char* what;
        int numVertices, numPolygons;
        MIntArray counts, connects;
    };
    // Counts need one entry per polygon, each at least 3, and their sum must equal the length of
    // the connects. Connects lie from 0 to the vertex count minus 1. In the last row -3 + 6
    // matches the three connects, so a check of the sum alone would let it through.
    const Case cases[] = {
        {"negative vertex count", -1, 1, ints({3}), ints({0, 1, 2})},
        {"negative polygon count", 4, -1, ints({}), ints({})},
        {"more vertices than points", 5, 1, ints({3}), ints({0, 1, 2})},
        {"counts shorter than polygons", 4, 2, ints({3}), ints({0, 1, 2})},
        {"counts longer than polygons", 4, 1, ints({3, 3}), ints({0, 1, 2, 0, 2, 3})},
        {"connects short of the counts", 4, 2, ints({3, 3}), ints({0, 1, 2, 0, 2})},
        {"connects past the counts", 4, 1, ints({3}), ints({0, 1, 2, 3})},
        {"connect at the vertex count", 4, 1, ints({3}), ints({0, 1, 4})},
        {"negative connect", 4, 1, ints({3}), ints({0, -1, 2})},
        {"polygon of two", 4, 1, ints({2}), ints({0, 1})},
        {"negative count", 4, 2, ints({-3, 6}), ints({0, 1, 2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MObject data = MFnMeshData().create();
        MFnMesh fn;
        MStatus status;
        MObject mesh = fn.create(c.numVertices, c.numPolygons, quadPoints(), c.counts, c.connects,
                                 data, &status);
        EXPECT_EQ(status, MS::kInvalidParameter);
        EXPECT_TRUE(mesh.isNull());
        // A refused create leaves the data without a mesh and the function set unattached.
        MFnMesh reader(data, &status);
        EXPECT_EQ(status, MS::kInvalidParameter);
        EXPECT_EQ(fn.numVertices(), 0);
    }
    MStatus status;
    MFnMesh fn;
    EXPECT_TRUE(
        fn.create(4, 1, quadPoints(), ints({3}), ints({0, 1, 2}), MObject::kNullObj, &status)
            .isNull());
    EXPECT_EQ(status, MS::kInvalidParameter);
    // An empty mesh is a mesh.
    MObject data = MFnMeshData().create();
    EXPECT_FALSE(fn.create(0, 0, MFloatPointArray(), MIntArray(), MIntArray(), data).isNull());
    EXPECT_EQ(fn.numPolygons(), 0);
}

TEST(MeshUVs, SetAndAssignCheckTheirLengths) {
    MObject data = MFnMeshData().create();
    MFnMesh fn;
    ASSERT_FALSE(
        fn.create(4, 2, quadPoints(), ints({3, 3}), ints({0, 1, 2, 0, 2, 3}), data).isNull());
    MStringArray names;
    fn.getUVSetNames(names);
    const MString& first = names[0];
    const MString unknown("map2");

    // The u and v lists must be equally long, and the named set must exist.
    EXPECT_EQ(fn.setUVs(floats({0, 1, 1}), floats({0, 0, 1, 1}), &first), MS::kInvalidParameter);
    EXPECT_EQ(fn.setUVs(floats({0, 1}), floats({0, 1}), &unknown), MS::kInvalidParameter);
    ASSERT_TRUE(fn.setUVs(floats({0, 1, 1, 0}), floats({0, 0, 1, 1}), &first));
    EXPECT_EQ(fn.numUVs(&first), 4);
    EXPECT_EQ(fn.numUVs(&unknown), 0);

    struct Case {
        const char* what;
        MIntArray counts, ids;
        MStatus::MStatusCode expected;
    };
    // A count is either 0, for a polygon without UVs, or the number of its corners. Ids go from 0
    // to 3, as the set holds four UVs. The counts 3 and 4 agree with their seven ids, so only a
    // comparison with the polygon finds that mistake. The last row must succeed, because the
    // checks after the loop read its assignment.
    const Case cases[] = {
        {"one count per polygon", ints({3}), ints({0, 1, 2}), MS::kInvalidParameter},
        {"count unlike the polygon's", ints({3, 4}), ints({0, 1, 2, 0, 2, 3, 1}),
         MS::kInvalidParameter},
        {"ids short of the counts", ints({3, 3}), ints({0, 1, 2, 0, 2}), MS::kInvalidParameter},
        {"id past the UVs", ints({3, 3}), ints({0, 1, 2, 0, 2, 4}), MS::kInvalidParameter},
        {"negative id", ints({3, 3}), ints({0, 1, 2, 0, -2, 3}), MS::kInvalidParameter},
        {"a polygon without UVs", ints({0, 3}), ints({0, 2, 3}), MS::kSuccess},
        {"every corner", ints({3, 3}), ints({0, 1, 2, 0, 2, 3}), MS::kSuccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fn.assignUVs(c.counts, c.ids, &first).statusCode(), c.expected);
    }
    MIntArray counts, ids;
    ASSERT_TRUE(fn.getAssignedUVs(counts, ids));
    // Six ids and not three: the full assignment replaced the one that left out a polygon.
    EXPECT_EQ(ids.length(), 6u);
    EXPECT_EQ(ids[4], 2);
    MFloatArray u, v;
    ASSERT_TRUE(fn.getUVs(u, v));
    EXPECT_EQ(v[2], 1.0f);

    // Without a mesh the setters and the name query report kInvalidParameter, and the number of
    // sets is 0.
    MFnMesh unattached;
    EXPECT_EQ(unattached.setUVs(u, v), MS::kInvalidParameter);
    EXPECT_EQ(unattached.assignUVs(counts, ids), MS::kInvalidParameter);
    EXPECT_EQ(unattached.numUVSets(), 0);
    EXPECT_EQ(unattached.getUVSetNames(names), MS::kInvalidParameter);
}
