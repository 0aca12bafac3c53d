// End to end: OBJ files on disk through ObjReader::getMeshData to the final triangle arrays.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ObjIO.h"
#include "ObjReader.h"
#include "ObjReader_testutil.h"

namespace {

std::string fixture(const std::string& name) {
    return std::string(QUORLIN_FIXTURES) + "/reader/" + name;
}

using reader_test::Mesh;
using reader_test::read;
using reader_test::readWith;

struct Vec3 {
    float x, y, z;
};

Vec3 at3(const std::vector<float>& values, size_t vertex) {
    return {values[3 * vertex], values[3 * vertex + 1], values[3 * vertex + 2]};
}

void expectVec3(const std::vector<float>& values, size_t vertex, Vec3 expected, float tolerance) {
    SCOPED_TRACE("vertex " + std::to_string(vertex));
    const Vec3 got = at3(values, vertex);
    EXPECT_NEAR(got.x, expected.x, tolerance);
    EXPECT_NEAR(got.y, expected.y, tolerance);
    EXPECT_NEAR(got.z, expected.z, tolerance);
}

// Every destination has its documented length, every index names a vertex, and every
// normal, tangent and binormal is of unit length (or the (0, 0, 1) of a vector without
// direction).
void expectWellFormed(const Mesh& mesh, uint32_t fileTriangles) {
    ASSERT_EQ(mesh.status, 1);
    ASSERT_GT(mesh.vertexCount, 0);
    const size_t vertices = static_cast<size_t>(mesh.vertexCount);
    ASSERT_EQ(mesh.positions.size(), 3 * vertices);
    ASSERT_EQ(mesh.normals.size(), 3 * vertices);
    ASSERT_EQ(mesh.tangents.size(), 3 * vertices);
    ASSERT_EQ(mesh.binormals.size(), 3 * vertices);
    ASSERT_EQ(mesh.texCoords.size(), 2 * vertices);
    EXPECT_EQ(mesh.indices.size(), 3 * static_cast<size_t>(fileTriangles));
    for (int32_t index : mesh.indices) {
        EXPECT_GE(index, 0);
        EXPECT_LT(index, mesh.vertexCount);
    }
    for (const std::vector<float>* frame : {&mesh.normals, &mesh.tangents, &mesh.binormals}) {
        for (size_t v = 0; v < vertices; ++v) {
            const Vec3 d = at3(*frame, v);
            const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            EXPECT_NEAR(length, 1.0f, 1e-5f) << "vertex " << v;
        }
    }
    for (float f : mesh.texCoords) EXPECT_TRUE(std::isfinite(f));
    // No stray points: every vertex handed on belongs to some triangle.
    std::vector<bool> used(vertices, false);
    for (int32_t index : mesh.indices) {
        if (index >= 0 && index < mesh.vertexCount) used[static_cast<size_t>(index)] = true;
    }
    for (size_t v = 0; v < vertices; ++v) EXPECT_TRUE(used[v]) << "vertex " << v << " unused";
}

uint32_t fileTriangleCount(const std::string& path) {
    ObjIO parser;
    EXPECT_TRUE(parser.load(path.c_str()));
    return parser.getTriangleCount();
}

// Cylindrical coordinates of a fixture rectangle flat in z, x from 0 to 1 and no taller than
// wide: s is 0.25 up to the centre line y = centreY and 0.75 above it, t is x; a wrap-seam copy
// may add 1 to either.
void expectCylindricalOnRectangle(const Mesh& mesh, float centreY) {
    for (int32_t v = 0; v < mesh.vertexCount; ++v) {
        SCOPED_TRACE("vertex " + std::to_string(v));
        const float s = mesh.texCoords[2 * v];
        const float t = mesh.texCoords[2 * v + 1];
        const float x = mesh.positions[3 * v];
        const float y = mesh.positions[3 * v + 1];
        const float expectedS = y <= centreY ? 0.25f : 0.75f;
        EXPECT_FLOAT_EQ(s - std::floor(s), expectedS);
        EXPECT_FLOAT_EQ(t - std::floor(t), x - std::floor(x));
        EXPECT_GE(s, 0.0f);
        EXPECT_GE(t, 0.0f);
    }
}

TEST(ObjReaderMesh, FullCornersKeepTheFilesNormalsAndTexCoords) {
    const Mesh mesh = read(fixture("full_corners.obj"));
    ASSERT_NO_FATAL_FAILURE(expectWellFormed(mesh, 2));
    ASSERT_EQ(mesh.vertexCount, 4);
    EXPECT_EQ(mesh.indices, (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh.positions, (std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}));
    // The file's normal (0, 3, 4), renormalized, and not the face's own normal.
    for (size_t v = 0; v < 4; ++v) expectVec3(mesh.normals, v, {0.0f, 0.6f, 0.8f}, 1e-6f);
    // s and t of the file's three-component coordinates; r is dropped.
    const std::vector<float> expectedST = {0.1f, 0.2f, 0.4f, 0.2f, 0.4f, 0.3f, 0.1f, 0.3f};
    ASSERT_EQ(mesh.texCoords.size(), expectedST.size());
    for (size_t i = 0; i < expectedST.size(); ++i) {
        EXPECT_FLOAT_EQ(mesh.texCoords[i], expectedST[i]) << i;
    }
    // s grows along x and t along y.
    for (size_t v = 0; v < 4; ++v) {
        expectVec3(mesh.tangents, v, {1, 0, 0}, 1e-6f);
        expectVec3(mesh.binormals, v, {0, 1, 0}, 1e-6f);
    }
    EXPECT_EQ(mesh.stderrText, "");
}

TEST(ObjReaderMesh, AVeryShortFileNormalIsStillRenormalized) {
    const Mesh mesh = read(fixture("tiny_normal.obj"));
    ASSERT_NO_FATAL_FAILURE(expectWellFormed(mesh, 2));
    ASSERT_EQ(mesh.vertexCount, 4);
    for (size_t v = 0; v < 4; ++v) expectVec3(mesh.normals, v, {0.0f, 0.6f, 0.8f}, 1e-6f);
    EXPECT_EQ(mesh.stderrText, "");
}

TEST(ObjReaderMesh, TexCoordsAcrossTheWrapStayAsTheFileGivesThem) {
    const Mesh mesh = read(fixture("wrap_seam.obj"));
    ASSERT_NO_FATAL_FAILURE(expectWellFormed(mesh, 1));
    // The corner at s 0.05 keeps it: no seam copy for a file's own coordinates.
    ASSERT_EQ(mesh.vertexCount, 3);
    EXPECT_EQ(mesh.indices, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(mesh.texCoords, (std::vector<float>{0.9f, 0.1f, 0.05f, 0.1f, 0.95f, 0.3f}));
    expectVec3(mesh.normals, 1, {0, 0, 1}, 0.0f);
}

TEST(ObjReaderMesh, MissingOrUnreferencedTexCoordsBecomeCylindrical) {
    for (const char* name : {"bare_rectangle.obj", "unreferenced_normals_and_texcoords.obj"}) {
        SCOPED_TRACE(name);
        const Mesh mesh = read(fixture(name));
        ASSERT_NO_FATAL_FAILURE(expectWellFormed(mesh, 2));
        expectCylindricalOnRectangle(mesh, 0.2f);
        // The rectangle faces +z: computed and file normals agree here.
        for (int32_t v = 0; v < mesh.vertexCount; ++v) {
            expectVec3(mesh.normals, v, {0, 0, 1}, 1e-6f);
        }
    }
}

TEST(ObjReaderMesh, NormalsComeFromTheCornerThatCreatesTheVertex) {
    const Vec3 fileNormals[3] = {{0.0f, 0.6f, 0.8f}, {0.0f, 0.8f, 0.6f}, {0.6f, 0.0f, 0.8f}};
    const Vec3 faceNormal = {0, 0, 1};
    struct Case {
        const char* file;
        bool keepsFileNormals;
    };
    const Case cases[] = {
        // The bare second face creates no vertex: the file's normals stay.
        {"normals_then_bare.obj", true},
        // The bare first face creates the vertices without normals: all are computed.
        {"bare_then_normals.obj", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Mesh mesh = read(fixture(c.file));
        ASSERT_NO_FATAL_FAILURE(expectWellFormed(mesh, 2));
        ASSERT_GE(mesh.vertexCount, 3);
        for (int32_t v = 0; v < mesh.vertexCount; ++v) {
            // Seam and crease copies carry the normal of the vertex they copy.
            const Vec3 p = at3(mesh.positions, static_cast<size_t>(v));
            const int position = p.x == 1.0f ? 1 : (p.y == 1.0f ? 2 : 0);
            expectVec3(mesh.normals, static_cast<size_t>(v),
                       c.keepsFileNormals ? fileNormals[position] : faceNormal, 1e-6f);
        }
    }
}

// A file whose faces give "vt" at some corners and not at others keeps every coordinate it
// gives; the vertices made by the other corners get (0, 0).
TEST(ObjReaderMesh, TexCoordsAreKeptWhereCornersGiveThemAndZeroElsewhere) {
    const struct {
        const char* file;
        std::vector<int32_t> indices;
        std::vector<float> texCoords;
    } cases[] = {
        {"mixed_texcoord_faces.obj",
         {0, 1, 2, 4, 5, 3},
         {0.11f, 0.13f, 0.17f, 0.19f, 0.23f, 0.29f, 0, 0, 0, 0, 0, 0}},
        {"unusable_normals_and_texcoords.obj",
         {0, 1, 2, 4, 5, 3},
         {0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Mesh mesh = read(fixture(c.file));
        ASSERT_NO_FATAL_FAILURE(expectWellFormed(mesh, 2));
        EXPECT_EQ(mesh.indices, c.indices);
        EXPECT_EQ(mesh.texCoords, c.texCoords);
        for (int32_t v = 0; v < mesh.vertexCount; ++v) {
            expectVec3(mesh.normals, static_cast<size_t>(v), {0, 0, 1}, 1e-6f);
        }
    }
}

TEST(ObjReaderMesh, VectorsWithoutDirectionBecomeZZOneWithOneDotEach) {
    const Mesh mesh = read(fixture("degenerate_texture.obj"));
    ASSERT_NO_FATAL_FAILURE(expectWellFormed(mesh, 1));
    // The position no face uses is not handed on.
    ASSERT_EQ(mesh.vertexCount, 3);
    for (size_t v = 0; v < 3; ++v) {
        expectVec3(mesh.tangents, v, {0, 0, 1}, 0.0f);
        expectVec3(mesh.binormals, v, {0, 0, 1}, 0.0f);
        expectVec3(mesh.normals, v, {0.0f, 0.6f, 0.8f}, 1e-6f);
    }
    // Three tangents and three binormals without direction.
    EXPECT_EQ(mesh.stderrText, std::string(6, '.'));
}

// The unit normal of vertex v from the faces around it, added as they come: from the unit
// edges at each face's first corner, so that a face weighs with the sine of that corner's
// angle, or as unit face normals when `unitFaces` is set.
Vec3 faceNormalSum(const std::vector<Vec3>& p, const std::vector<std::vector<int>>& faces,
                   int v, bool unitFaces) {
    auto unit = [](double x, double y, double z, double out[3]) {
        const double length = std::sqrt(x * x + y * y + z * z);
        out[0] = x / length;
        out[1] = y / length;
        out[2] = z / length;
    };
    double sum[3] = {0, 0, 0};
    for (const std::vector<int>& f : faces) {
        if (f[0] != v && f[1] != v && f[2] != v) continue;
        const Vec3 &a = p[f[0]], &b = p[f[1]], &c = p[f[2]];
        double e0[3], e1[3];
        unit(b.x - a.x, b.y - a.y, b.z - a.z, e0);
        unit(c.x - a.x, c.y - a.y, c.z - a.z, e1);
        double n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2],
                       e0[0] * e1[1] - e0[1] * e1[0]};
        if (unitFaces) unit(n[0], n[1], n[2], n);
        for (int i = 0; i < 3; ++i) sum[i] += n[i];
    }
    double out[3];
    unit(sum[0], sum[1], sum[2], out);
    return {static_cast<float>(out[0]), static_cast<float>(out[1]), static_cast<float>(out[2])};
}

TEST(ObjReaderMesh, CreasesSplitBeyondSixtyDegreesAndFacesWeighByTheirFirstCorner) {
    // Pages folded from the flat one by 90, about 59.5 and about 61 degrees on one spine: the
    // 90- and 61-degree pages get their own copies of the spine's two vertices (vertex 1 first,
    // then 0), the 59.5-degree page keeps them. The flat page's first corner has 45 degrees, the
    // others 90, so the spine's normal leans towards the folded pages.
    const Mesh mesh = read(fixture("pages_on_a_spine.obj"));
    ASSERT_NO_FATAL_FAILURE(expectWellFormed(mesh, 4));
    ASSERT_EQ(mesh.vertexCount, 10);
    EXPECT_EQ(mesh.indices, (std::vector<int32_t>{2, 0, 1, 7, 3, 6, 0, 4, 1, 9, 5, 8}));
    const std::vector<Vec3> file = {{0, 0, 0}, {0, 1, 0}, {-1, 0, 0},
                                    {0, 0, 1}, {10, 0, 17}, {5, 0, 9}};
    const std::vector<std::vector<int>> faces = {{2, 0, 1}, {0, 3, 1}, {0, 4, 1}, {0, 5, 1}};
    const int copyOf[10] = {0, 1, 2, 3, 4, 5, 1, 0, 1, 0};
    for (size_t v = 0; v < 10; ++v) {
        expectVec3(mesh.positions, v, file[copyOf[v]], 0.0f);
        expectVec3(mesh.normals, v, faceNormalSum(file, faces, copyOf[v], false), 1e-6f);
    }
    // Unit face normals would turn the spine's normal by about 4 degrees.
    const Vec3 weighted = faceNormalSum(file, faces, 0, false);
    const Vec3 unitFaces = faceNormalSum(file, faces, 0, true);
    EXPECT_GT(std::fabs(weighted.x - unitFaces.x) + std::fabs(weighted.z - unitFaces.z), 0.05f);
    EXPECT_EQ(mesh.stderrText, "");
}

TEST(ObjReaderMesh, EveryReadableFixtureGivesAWellFormedMesh) {
    size_t readable = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fixture(""))) {
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        const Mesh mesh = read(path);
        if (mesh.status == 0) continue;
        ++readable;
        expectWellFormed(mesh, fileTriangleCount(path));
        // One "." per tangent, binormal or normal that was left without direction: each of
        // them is now exactly (0, 0, 1), so there are at least as many of those.
        size_t zzOne = 0;
        for (const std::vector<float>* frame : {&mesh.normals, &mesh.tangents, &mesh.binormals}) {
            for (size_t v = 0; v < static_cast<size_t>(mesh.vertexCount); ++v) {
                const Vec3 d = at3(*frame, v);
                if (d.x == 0.0f && d.y == 0.0f && d.z == 1.0f) ++zzOne;
            }
        }
        EXPECT_EQ(mesh.stderrText.find_first_not_of('.'), std::string::npos);
        EXPECT_LE(mesh.stderrText.size(), zzOne);
    }
    EXPECT_GE(readable, 11u);
}

TEST(ObjReaderMesh, FansAreTriangulatedFromTheFirstCorner) {
    const Mesh mesh = read(fixture("fans_and_groups.obj"));
    // A pentagon gives three triangles and a quad two.
    ASSERT_NO_FATAL_FAILURE(expectWellFormed(mesh, 5));
    // Vertices 1 and 2 are shared by both smoothing groups, so the second group gets copies
    // of them: at least nine vertices.
    EXPECT_GE(mesh.vertexCount, 9);
}

TEST(ObjReaderMesh, FailedReadsLeaveEveryDestinationUntouched) {
    const char* files[] = {
        "positions_only.obj",    // no face
        "empty.obj",             // nothing at all
        "faces_only.obj",        // faces, no position
        "parameter_vertex.obj",  // a statement the parser rejects
        "not_a_number.obj",      // a coordinate the completer cannot use
        "no_such_file.obj",      // cannot be opened
    };
    for (const char* name : files) {
        SCOPED_TRACE(name);
        ObjReader reader;
        Mesh mesh;
        mesh.indices = {42};
        mesh.positions = {1.5f};
        mesh.normals = {2.5f};
        mesh.tangents = {3.5f};
        mesh.binormals = {4.5f};
        mesh.texCoords = {5.5f};
        testing::internal::CaptureStderr();
        const int status = reader.getMeshData(fixture(name).c_str(), mesh.vertexCount, mesh.indices,
                                              mesh.positions, mesh.normals, mesh.tangents,
                                              mesh.binormals, mesh.texCoords);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(status, 0);
        EXPECT_EQ(mesh.vertexCount, -7);
        EXPECT_EQ(mesh.indices, std::vector<int32_t>{42});
        EXPECT_EQ(mesh.positions, std::vector<float>{1.5f});
        EXPECT_EQ(mesh.normals, std::vector<float>{2.5f});
        EXPECT_EQ(mesh.tangents, std::vector<float>{3.5f});
        EXPECT_EQ(mesh.binormals, std::vector<float>{4.5f});
        EXPECT_EQ(mesh.texCoords, std::vector<float>{5.5f});
    }
}

TEST(ObjReaderMesh, NullFileNameFails) {
    ObjReader reader;
    Mesh mesh;
    EXPECT_EQ(reader.getMeshData(nullptr, mesh.vertexCount, mesh.indices, mesh.positions,
                                 mesh.normals, mesh.tangents, mesh.binormals, mesh.texCoords),
              0);
    EXPECT_EQ(mesh.vertexCount, -7);
}

void expectSameMesh(const Mesh& a, const Mesh& b) {
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.vertexCount, b.vertexCount);
    EXPECT_EQ(a.indices, b.indices);
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_EQ(a.normals, b.normals);
    EXPECT_EQ(a.tangents, b.tangents);
    EXPECT_EQ(a.binormals, b.binormals);
    EXPECT_EQ(a.texCoords, b.texCoords);
}

TEST(ObjReaderMesh, OneReaderReadsSeveralFilesIndependently) {
    // The second file lists normals and texture coordinates that no corner refers to; nothing
    // of the first file's may stand in for them.
    const std::string first = fixture("full_corners.obj");
    const std::string second = fixture("unreferenced_normals_and_texcoords.obj");
    const Mesh alone = read(second);
    ASSERT_EQ(alone.status, 1);

    ObjReader reader;
    ASSERT_EQ(readWith(reader, first).status, 1);
    SCOPED_TRACE("second file after the first");
    expectSameMesh(readWith(reader, second), alone);

    // Destinations that still hold the previous file's arrays are replaced, not extended.
    Mesh reused = readWith(reader, first);
    ASSERT_EQ(reused.status, 1);
    reused.status =
        reader.getMeshData(second.c_str(), reused.vertexCount, reused.indices, reused.positions,
                           reused.normals, reused.tangents, reused.binormals, reused.texCoords);
    reused.stderrText.clear();
    SCOPED_TRACE("into the destinations of the first file");
    expectSameMesh(reused, alone);

    // A failed read in between changes nothing for the next one.
    ASSERT_EQ(readWith(reader, fixture("positions_only.obj")).status, 0);
    expectSameMesh(readWith(reader, second), alone);
}

}  // namespace

// Why a read failed reaches the reader's caller; a read that succeeds leaves no message.
TEST(ObjReaderMesh, FailedReadsSayWhy) {
    const struct {
        const char* file;
        std::string message;
    } cases[] = {
        {"decimal_comma.obj", "line 3: \"1,5\" is not a number"},
        {"parameter_vertex.obj", "line 5: \"vp\" statements are not read"},
        {"faces_only.obj", "line 2: corner \"1\" names a position the file does not define"},
        {"positions_only.obj", "the file has no faces"},
        {"empty.obj", "the file has no faces"},
        {"not_a_number.obj", "a position, normal or texture coordinate is not a finite number"},
        {"no_such_file.obj", "the file cannot be opened"},
    };
    ObjReader reader;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(readWith(reader, fixture(c.file)).status, 0);
        EXPECT_EQ(reader.getMessage(), c.message);
        ASSERT_EQ(readWith(reader, fixture("full_corners.obj")).status, 1);
        EXPECT_EQ(reader.getMessage(), "");
    }
    EXPECT_EQ(reader.readModel(fixture("decimal_comma.obj").c_str()), 0);
    EXPECT_EQ(reader.getMessage(), "line 3: \"1,5\" is not a number");
}
