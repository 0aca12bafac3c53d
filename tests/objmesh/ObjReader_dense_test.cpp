// A dense mesh mapped once onto the texture: its triangles cover tiny areas of texture space
// and must keep their tangent frames and their shared edges all the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "MeshGenerator.h"
#include "ObjReader.h"
#include "ObjReader_testutil.h"
#include "TestPlatform.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUORLIN_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORLIN_SANITIZED 1
#endif
#endif

namespace {

// The plain tree reads a 300k-triangle torus; the sanitizer tree a tenth of it mapped onto a
// quarter of the texture in each direction, which gives its triangles a still smaller texture
// area.
#ifdef QUORLIN_SANITIZED
constexpr uint64_t kTriangles = 30000;
constexpr double kTextureRepeat = 0.25;
#else
constexpr uint64_t kTriangles = 300000;
constexpr double kTextureRepeat = 1.0;
#endif

// Triangle edges (vertex pairs) used by more than one triangle, over all triangle edges.
double sharedEdgeFraction(const std::vector<int32_t>& indices) {
    std::map<std::pair<int32_t, int32_t>, int> uses;
    for (size_t k = 0; k + 2 < indices.size(); k += 3) {
        for (size_t j = 0; j < 3; ++j) {
            const int32_t a = indices[k + j], b = indices[k + (j + 1) % 3];
            ++uses[std::make_pair(std::min(a, b), std::max(a, b))];
        }
    }
    size_t shared = 0;
    for (const auto& entry : uses) {
        if (entry.second > 1) shared += static_cast<size_t>(entry.second);
    }
    return static_cast<double>(shared) / static_cast<double>(indices.size());
}

size_t countZZOne(const std::vector<float>& vectors) {
    size_t count = 0;
    for (size_t i = 0; i + 2 < vectors.size(); i += 3) {
        if (vectors[i] == 0.0f && vectors[i + 1] == 0.0f && vectors[i + 2] == 1.0f) ++count;
    }
    return count;
}

}  // namespace

TEST(ObjReaderDense, OnceMappedDenseMeshKeepsItsFramesAndItsSharedEdges) {
    meshgen::MeshSpec spec;
    spec.shape = meshgen::Shape::Torus;
    spec.targetTriangles = kTriangles;
    spec.textureRepeat = kTextureRepeat;
    const meshgen::ObjMesh generated = meshgen::generateMesh(spec);
    const std::string path = testing::TempDir() + "quorlin_dense_torus_" +
                             std::to_string(testplatform::processId()) + ".obj";
    ASSERT_TRUE(meshgen::writeObjFile(generated, path, "dense torus"));

    // The vertices of the re-indexed file, before any seam or crease copy.
    ObjReader model;
    ASSERT_EQ(model.readModel(path.c_str()), 1);
    std::vector<float> fileVertices;
    ASSERT_TRUE(model.getAttribute("VERTEX_POSITION", fileVertices));
    const size_t indexedVertices = fileVertices.size() / 3;
    std::vector<int32_t> fileIndices;
    ASSERT_TRUE(model.getIndices(fileIndices));

    const reader_test::Mesh r = reader_test::read(path);
    std::remove(path.c_str());
    ASSERT_EQ(r.status, 1);
    ASSERT_GE(r.indices.size() / 3, kTriangles * 9 / 10);

    const size_t vertices = static_cast<size_t>(r.vertexCount);
    const size_t dots = static_cast<size_t>(std::count(r.stderrText.begin(), r.stderrText.end(), '.'));
    // A handful at most, against one per vector (three per vertex) when frames are lost.
    EXPECT_LE(dots, vertices / 1000) << dots << " dots for " << vertices << " vertices";
    EXPECT_LE(countZZOne(r.tangents), vertices / 1000);
    EXPECT_LE(countZZOne(r.binormals), vertices / 1000);
    // Crease copies stay few, so the surface stays connected.
    EXPECT_LE(vertices, indexedVertices + indexedVertices / 100)
        << vertices << " vertices from " << indexedVertices;
    // Edges shared in the file (all but those of its texture seam and group borders) stay shared.
    EXPECT_GE(sharedEdgeFraction(r.indices), sharedEdgeFraction(fileIndices) - 0.001);
}
