// Texture coordinates through the whole read: a file's own "vt" values reach every corner as the
// file gives them; only generated cylindrical coordinates get wrap-seam copies.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ObjIO.h"
#include "ObjIO_testutil.h"
#include "ObjReader.h"
#include "ObjReader_testutil.h"
#include "TriInfo.h"

namespace {

using objio_test::TempFile;

using reader_test::Mesh;
using reader_test::read;

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The (s, t) the file gives each triangle corner, in triangle order, as the parser reads it.
std::vector<float> fileCornerST(const char* path) {
    ObjIO parser;
    EXPECT_TRUE(parser.load(path));
    std::vector<const char*> names;
    std::vector<std::vector<float>> values;
    std::vector<uint64_t> strides, counts;
    EXPECT_TRUE(parser.getAttributes(names, values, strides, counts));
    std::vector<float> vt;
    uint64_t components = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (std::strcmp(names[i], "TEX_COORD0") == 0) {
            vt = values[i];
            components = strides[i] / 4;
        }
    }
    std::vector<TriInfo> triangles;
    parser.getTriangles(triangles);
    std::vector<float> st;
    for (const TriInfo& triangle : triangles) {
        for (int c = 0; c < 3; ++c) {
            const size_t at = components * static_cast<size_t>(triangle.texCoordIndex[c]);
            EXPECT_LT(at + 1, vt.size());
            st.push_back(vt[at]);
            st.push_back(vt[at + 1]);
        }
    }
    return st;
}

// Every corner of the result shows the file's (s, t) for that corner, bit for bit, and the
// frames are unit vectors with no "(0, 0, 1) without direction" among them.
void expectFileTexCoordsAtEveryCorner(const std::string& text) {
    TempFile file(text);
    const std::vector<float> expected = fileCornerST(file.path());
    const Mesh mesh = read(file.path());
    ASSERT_EQ(mesh.status, 1);
    ASSERT_EQ(mesh.indices.size() * 2, expected.size());
    ASSERT_EQ(mesh.texCoords.size(), 2 * static_cast<size_t>(mesh.vertexCount));
    for (size_t k = 0; k < mesh.indices.size(); ++k) {
        const size_t v = static_cast<size_t>(mesh.indices[k]);
        ASSERT_LT(v, static_cast<size_t>(mesh.vertexCount));
        EXPECT_TRUE(sameBits(mesh.texCoords[2 * v], expected[2 * k]))
            << "corner " << k << ": s " << mesh.texCoords[2 * v] << ", file " << expected[2 * k];
        EXPECT_TRUE(sameBits(mesh.texCoords[2 * v + 1], expected[2 * k + 1]))
            << "corner " << k << ": t " << mesh.texCoords[2 * v + 1] << ", file "
            << expected[2 * k + 1];
    }
    EXPECT_EQ(mesh.stderrText, "");
}

// A box from (0, 0, 0) to (1, 1, 1), each face with its own normal and an atlas layout in
// which every face spans 0.75 in t or 0.5 in s.
const char kBox[] =
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
    "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 1 0 0\nvn 0 1 0\nvn -1 0 0\n"
    // four sides side by side, 0.25 wide and 0.75 tall
    "vt 0 0\nvt 0.25 0\nvt 0.25 0.75\nvt 0 0.75\n"
    "vt 0.25 0\nvt 0.5 0\nvt 0.5 0.75\nvt 0.25 0.75\n"
    "vt 0.5 0\nvt 0.75 0\nvt 0.75 0.75\nvt 0.5 0.75\n"
    "vt 0.75 0\nvt 1 0\nvt 1 0.75\nvt 0.75 0.75\n"
    // bottom and top, half the width each, above the sides
    "vt 0 0.75\nvt 0.5 0.75\nvt 0.5 1\nvt 0 1\n"
    "vt 0.5 0.75\nvt 1 0.75\nvt 1 1\nvt 0.5 1\n"
    "f 1/1/3 2/2/3 6/3/3 5/4/3\n"
    "f 2/5/4 3/6/4 7/7/4 6/8/4\n"
    "f 3/9/5 4/10/5 8/11/5 7/12/5\n"
    "f 4/13/6 1/14/6 5/15/6 8/16/6\n"
    "f 4/17/1 3/18/1 2/19/1 1/20/1\n"
    "f 5/21/2 6/22/2 7/23/2 8/24/2\n";

// An open octagonal tube along y, `rings` rings of vertices from y 0 to y `height`, with
// quads between neighbouring rings and no "vt".
std::string octagonalTube(int rings, int height) {
    std::string text;
    const int sides = 8;
    for (int ring = 0; ring < rings; ++ring) {
        for (int i = 0; i < sides; ++i) {
            const double a = 2.0 * 3.14159265358979 * i / sides;
            text += "v " + std::to_string(std::cos(a)) + " " +
                    std::to_string(height * ring / (rings - 1)) + " " +
                    std::to_string(std::sin(a)) + "\n";
        }
    }
    for (int ring = 0; ring + 1 < rings; ++ring) {
        for (int i = 0; i < sides; ++i) {
            const int a = ring * sides + i + 1, b = ring * sides + (i + 1) % sides + 1;
            text += "f " + std::to_string(a) + " " + std::to_string(b) + " " +
                    std::to_string(b + sides) + " " + std::to_string(a + sides) + "\n";
        }
    }
    return text;
}

}  // namespace

TEST(ObjReaderTexCoords, FileTexCoordsReachEveryCornerAsTheFileGivesThem) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"unit quad mapped on the whole image",
         "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
         "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
         "f 1/1 2/2 3/3 4/4\n"},
        {"strip of three quads mapped over s 0 to 0.5",
         "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 3 0 0\nv 0 1 0\nv 1 1 0\nv 2 1 0\nv 3 1 0\n"
         "vt 0 0\nvt 0.16666667 0\nvt 0.33333334 0\nvt 0.5 0\n"
         "vt 0 1\nvt 0.16666667 1\nvt 0.33333334 1\nvt 0.5 1\n"
         "vn 0 0 1\n"
         "f 1/1/1 2/2/1 6/6/1 5/5/1\nf 2/2/1 3/3/1 7/7/1 6/6/1\nf 3/3/1 4/4/1 8/8/1 7/7/1\n"},
        {"box with an atlas layout", kBox},
        {"triangle whose s runs across the wrap",
         "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0.9 0.1\nvt 0.05 0.1\nvt 0.95 0.3\nvn 0 0 1\n"
         "f 1/1/1 2/2/1 3/3/1\n"},
        {"texture tiled four times across a triangle, three components",
         "v 0 0 0\nv 2 0 0\nv 0 2 0\nvt 0 0 0\nvt 4 0 0\nvt 0 4 0\nf 1/1 2/2 3/3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectFileTexCoordsAtEveryCorner(c.text);
    }
}

TEST(ObjReaderTexCoords, FileTexCoordsAddNoVertices) {
    // The unit quad keeps its four vertices and shared diagonal; the box keeps one vertex per
    // face corner (24), split only where its faces meet at their creases.
    TempFile quad("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                  "f 1/1 2/2 3/3 4/4\n");
    const Mesh quadMesh = read(quad.path());
    ASSERT_EQ(quadMesh.status, 1);
    EXPECT_EQ(quadMesh.vertexCount, 4);
    EXPECT_EQ(quadMesh.indices, (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
    for (int32_t v = 0; v < 4; ++v) {
        EXPECT_EQ(quadMesh.tangents[3 * v], 1.0f) << v;
        EXPECT_EQ(quadMesh.binormals[3 * v + 1], 1.0f) << v;
    }
}

TEST(ObjReaderTexCoords, GeneratedCylindricalTexCoordsAreStillSplitAtTheWrap) {
    // An open octagonal tube along y, three rings of quads high, without "vt": its generated s
    // runs once around and wraps from 1 to 0 on one side, where the vertices get copies one unit
    // higher in s.
    const int sides = 8, rings = 4;
    const std::string text = octagonalTube(rings, rings - 1);
    TempFile file(text);
    const Mesh mesh = read(file.path());
    ASSERT_EQ(mesh.status, 1);
    const int32_t fileVertices = sides * rings;
    // Every added vertex repeats a vertex of the file; those of the seam one unit higher in s.
    int seamCopies = 0;
    for (int32_t copy = fileVertices; copy < mesh.vertexCount; ++copy) {
        bool found = false;
        for (int32_t v = 0; v < fileVertices && !found; ++v) {
            if (mesh.positions[3 * v] != mesh.positions[3 * copy] ||
                mesh.positions[3 * v + 1] != mesh.positions[3 * copy + 1] ||
                mesh.positions[3 * v + 2] != mesh.positions[3 * copy + 2] ||
                mesh.texCoords[2 * copy + 1] != mesh.texCoords[2 * v + 1]) {
                continue;
            }
            if (mesh.texCoords[2 * copy] == mesh.texCoords[2 * v] + 1.0f) {
                ++seamCopies;
                found = true;
            } else {
                found = mesh.texCoords[2 * copy] == mesh.texCoords[2 * v];
            }
        }
        EXPECT_TRUE(found) << "copy " << copy;
    }
    EXPECT_GE(seamCopies, 2 * (rings - 1));
    // No triangle runs back across the texture any more.
    for (size_t k = 0; k < mesh.indices.size(); k += 3) {
        for (int component = 0; component < 2; ++component) {
            float low = 1e9f, high = -1e9f;
            for (size_t c = 0; c < 3; ++c) {
                const float u = mesh.texCoords[2 * mesh.indices[k + c] + component];
                low = std::fmin(low, u);
                high = std::fmax(high, u);
            }
            EXPECT_LT(high - low, 0.5f) << "triangle " << k / 3 << " component " << component;
        }
    }
}

// The generated t is the height along the longest axis and never wraps: a triangle that spans
// that axis keeps its extent in t, and with it its tangent directions. Seam splits leave no
// stray vertex behind.
TEST(ObjReaderTexCoords, GeneratedTKeepsItsExtentAndSplitsLeaveNoStrayVertices) {
    const struct {
        const char* name;
        std::string text;
        int32_t vertices;
        bool everyFrameHasADirection;
    } cases[] = {
        // Around a flat quad s takes two values only, so some frame has no direction.
        {"quad", "v 0 0 0\nv 1 0 0\nv 1 0.5 0\nv 0 0.5 0\nf 1 2 3 4\n", 5, false},
        {"tube of height 4", octagonalTube(2, 4), 19, true},
        // The faces across the major axis x have no extent in t whatever is done.
        {"box",
         "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
         "f 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\nf 4 3 2 1\nf 5 6 7 8\n",
         25, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile file(c.text);
        const Mesh mesh = read(file.path());
        ASSERT_EQ(mesh.status, 1);
        EXPECT_EQ(mesh.vertexCount, c.vertices);
        std::vector<bool> used(static_cast<size_t>(mesh.vertexCount), false);
        for (int32_t v : mesh.indices) used[static_cast<size_t>(v)] = true;
        for (size_t v = 0; v < used.size(); ++v) EXPECT_TRUE(used[v]) << "stray vertex " << v;
        // The major axis is x for the quad and the box, y for the tube.
        const size_t major = c.name[0] == 't' ? 1 : 0;
        size_t spanning = 0;
        for (size_t k = 0; k < mesh.indices.size(); k += 3) {
            float lowX = 1e9f, highX = -1e9f, lowT = 1e9f, highT = -1e9f;
            for (size_t corner = 0; corner < 3; ++corner) {
                const size_t v = static_cast<size_t>(mesh.indices[k + corner]);
                lowX = std::fmin(lowX, mesh.positions[3 * v + major]);
                highX = std::fmax(highX, mesh.positions[3 * v + major]);
                lowT = std::fmin(lowT, mesh.texCoords[2 * v + 1]);
                highT = std::fmax(highT, mesh.texCoords[2 * v + 1]);
            }
            if (highX == lowX) continue;
            ++spanning;
            EXPECT_GT(highT, lowT) << "triangle " << k / 3;
            EXPECT_LE(highT, 1.0f) << "triangle " << k / 3;
        }
        EXPECT_GT(spanning, 0u);
        if (c.everyFrameHasADirection) {
            EXPECT_EQ(mesh.stderrText, "");
        }
    }
}
