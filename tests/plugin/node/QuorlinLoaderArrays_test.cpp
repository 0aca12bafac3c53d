/*
 * Checks how the loader node turns a mesh record into the Maya arrays that describe a mesh:
 * points, vertex counts and connections per polygon, and the matching UV values and ids. Records
 * come from fanRecord, go through fillMeshArrays by way of fill, and are compared with the flat
 * float arrays they started as. The form without UVs is held against the result of the full one.
 */
#include <gtest/gtest.h>
#include <maya/MFloatArray.h>
#include <maya/MFloatPointArray.h>
#include <maya/MIntArray.h>

#include <cstdint>
#include <string>
#include <vector>

#include "QuorlinMeshData.h"
#include "zeb_QuorlinLoader.h"

namespace {

// A record of n vertices on a fan and n - 2 triangles, every value distinct.
QuorlinMeshData fanRecord(int32_t n) {
    QuorlinMeshData r;
    r.vertexCount = n;
    for (int32_t v = 0; v < n; ++v) {
        const float f = static_cast<float>(v);
        r.positions.insert(r.positions.end(), {f, f * 2 + 0.5f, -f});
        r.normals.insert(r.normals.end(), {0, 0, 1});
        r.binormals.insert(r.binormals.end(), {0, 1, 0});
        r.tangents.insert(r.tangents.end(), {1, 0, 0});
        r.texCoords.insert(r.texCoords.end(), {f / 100, 1 - f / 100});
    }
    // Every triangle starts at vertex 0: n = 4 gives 0 1 2 and 0 2 3. Adding 2 to k, not
    // subtracting it from n, also reads plainly for n below 3, where no triangle is made.
    for (int32_t k = 0; k + 2 < n; ++k)
        r.triangleIndices.insert(r.triangleIndices.end(), {0, k + 1, k + 2});
    return r;
}

struct Arrays {
    MFloatPointArray points;
    MIntArray counts, connects, uvCounts, uvIds;
    MFloatArray u, v;
};

// Runs the conversion with standard output captured and returns what it printed. A status other
// than success is recorded as a test failure, but the caller still carries on with the arrays.
std::string fill(zeb_QuorlinLoader& node, const QuorlinMeshData& record, Arrays& a) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(
        node.fillMeshArrays(record, a.points, a.counts, a.connects, a.uvCounts, a.u, a.v, a.uvIds),
        MStatus::kSuccess);
    return ::testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(MeshArrays, RecordBecomesTrianglesWithOneUVPerVertex) {
    zeb_QuorlinLoader node;
    // 0 covers the empty record and 3 the smallest with a triangle; n vertices give n - 2
    // triangles, so 57 gives 55.
    for (int32_t n : {0, 3, 4, 8, 57}) {
        SCOPED_TRACE(n);
        const QuorlinMeshData record = fanRecord(n);
        const unsigned int m = static_cast<unsigned int>(record.triangleIndices.size() / 3);
        Arrays a;
        fill(node, record, a);
        ASSERT_EQ(a.points.length(), static_cast<unsigned int>(n));
        for (unsigned int v = 0; v < a.points.length(); ++v) {
            // Positions are three floats per vertex, so vertex v starts at 3 * v; the fourth
            // coordinate of the point is 1. UVs are pairs, with u at 2 * v and v right after it.
            EXPECT_EQ(a.points[v], MFloatPoint(record.positions[3 * v], record.positions[3 * v + 1],
                                               record.positions[3 * v + 2], 1.0f));
            EXPECT_EQ(a.u[v], record.texCoords[2 * v]);
            EXPECT_EQ(a.v[v], record.texCoords[2 * v + 1]);
        }
        EXPECT_EQ(a.u.length(), static_cast<unsigned int>(n));
        EXPECT_EQ(a.v.length(), static_cast<unsigned int>(n));
        ASSERT_EQ(a.counts.length(), m);
        ASSERT_EQ(a.uvCounts.length(), m);
        ASSERT_EQ(a.connects.length(), 3 * m);
        ASSERT_EQ(a.uvIds.length(), 3 * m);
        for (unsigned int k = 0; k < m; ++k) {
            EXPECT_EQ(a.counts[k], 3);
            EXPECT_EQ(a.uvCounts[k], 3);
        }
        for (unsigned int i = 0; i < 3 * m; ++i) {
            EXPECT_EQ(a.connects[i], record.triangleIndices[i]);
            // There is one UV per vertex, so each triangle corner uses the same number for its
            // vertex and its UV.
            EXPECT_EQ(a.uvIds[i], a.connects[i]);
        }
    }
}

TEST(MeshArrays, PrintsTheTextureFloatCountThenTheVertexCount) {
    zeb_QuorlinLoader node;
    // Eight vertices carry 8 * 2 = 16 texture floats, hence 16 and then 8. An empty record still
    // prints both lines.
    const struct {
        int32_t n;
        const char* lines;
    } cases[] = {{8, "16\n8\n"}, {0, "0\n0\n"}, {3, "6\n3\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        Arrays a;
        EXPECT_EQ(fill(node, fanRecord(c.n), a), c.lines);
    }
}

TEST(MeshArrays, UAndVHoldOnlyTheRecordsValues) {
    zeb_QuorlinLoader node;
    Arrays a;
    // Fills both arrays with three values beforehand, one more than the record's two vertices
    // supply, so that values left over or appended to would change the length.
    for (float f : {5.0f, 6.0f, 7.0f}) {
        a.u.append(f);
        a.v.append(-f);
    }
    const QuorlinMeshData record = fanRecord(2);
    fill(node, record, a);
    ASSERT_EQ(a.u.length(), 2u);
    ASSERT_EQ(a.v.length(), 2u);
    for (unsigned int i = 0; i < 2; ++i) {
        EXPECT_EQ(a.u[i], record.texCoords[2 * i]);
        EXPECT_EQ(a.v[i], record.texCoords[2 * i + 1]);
    }
}

TEST(MeshArrays, OnlyWholeVerticesPairsAndTrianglesAreTaken) {
    zeb_QuorlinLoader node;
    QuorlinMeshData record = fanRecord(4);
    // One stray float makes 13 positions, still 4 whole points, and 9 texture floats, still 4
    // pairs. Two stray indices make 8, still 2 whole triangles with 6 connections.
    record.positions.push_back(9.0f);
    record.texCoords.push_back(9.0f);
    record.triangleIndices.insert(record.triangleIndices.end(), {1, 2});
    Arrays a;
    fill(node, record, a);
    EXPECT_EQ(a.points.length(), 4u);
    EXPECT_EQ(a.u.length(), 4u);
    EXPECT_EQ(a.counts.length(), 2u);
    EXPECT_EQ(a.connects.length(), 6u);
    EXPECT_EQ(a.uvIds.length(), 6u);
}

TEST(MeshArrays, FormWithoutUVsGivesThePointsAndTrianglesSilently) {
    zeb_QuorlinLoader node;
    const QuorlinMeshData record = fanRecord(6);
    // The full form serves as the reference here; its printed counts are swallowed by fill, while
    // the form without UVs must print nothing.
    Arrays withUVs;
    fill(node, record, withUVs);
    MFloatPointArray points;
    MIntArray counts, connects;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(node.fillMeshArraysNoUVs(record, points, counts, connects), MStatus::kSuccess);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(points.length(), withUVs.points.length());
    for (unsigned int i = 0; i < points.length(); ++i) EXPECT_EQ(points[i], withUVs.points[i]);
    ASSERT_EQ(connects.length(), withUVs.connects.length());
    for (unsigned int i = 0; i < connects.length(); ++i)
        EXPECT_EQ(connects[i], withUVs.connects[i]);
    EXPECT_EQ(counts.length(), withUVs.counts.length());
}
