/*
 * Writes a box as OBJ text, lets the node load it as a one-frame sequence and compares the texture
 * coordinates of every triangle corner in the resulting mesh with the table the text was made
 * from. Box corners are shared between faces but carry different coordinates in each: position 1
 * has s = 0 in the first face and s = 1 in the fourth. A mesh that kept one coordinate per vertex
 * would therefore fail.
 */
#include <gtest/gtest.h>
#include <maya/MFloatArray.h>
#include <maya/MFnMesh.h>
#include <maya/MIntArray.h>

#include <cstring>
#include <string>
#include <vector>

#include "SceneFixture.h"

namespace {

// A unit box whose faces lie side by side in the texture, each spanning 0.75 in t or 0.5 in s,
// as a modelling tool lays out a low-poly model.
struct Face {
    int position[4];  // one-based, as in the file
    float st[4][2];
};
const float kBoxPositions[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                   {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// Every coordinate is a multiple of 0.25, which both a float and the six decimals of to_string
// hold exactly; the bit comparison in the test relies on this.
const Face kBoxFaces[6] = {
    {{1, 2, 6, 5}, {{0.0f, 0.0f}, {0.25f, 0.0f}, {0.25f, 0.75f}, {0.0f, 0.75f}}},
    {{2, 3, 7, 6}, {{0.25f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.75f}, {0.25f, 0.75f}}},
    {{3, 4, 8, 7}, {{0.5f, 0.0f}, {0.75f, 0.0f}, {0.75f, 0.75f}, {0.5f, 0.75f}}},
    {{4, 1, 5, 8}, {{0.75f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.75f}, {0.75f, 0.75f}}},
    {{4, 3, 2, 1}, {{0.0f, 0.75f}, {0.5f, 0.75f}, {0.5f, 1.0f}, {0.0f, 1.0f}}},
    {{5, 6, 7, 8}, {{0.5f, 0.75f}, {1.0f, 0.75f}, {1.0f, 1.0f}, {0.5f, 1.0f}}},
};

std::string boxObj() {
    std::string text;
    for (const auto& p : kBoxPositions) {
        text += "v " + std::to_string(p[0]) + " " + std::to_string(p[1]) + " " +
                std::to_string(p[2]) + "\n";
    }
    // Runs on across faces, as OBJ numbers vt lines over the whole file: the second face uses 5 to
    // 8. Incrementing before use makes it one-based.
    int vt = 0;
    std::string faces;
    for (const Face& face : kBoxFaces) {
        faces += "f";
        for (int c = 0; c < 4; ++c) {
            text += "vt " + std::to_string(face.st[c][0]) + " " + std::to_string(face.st[c][1]) +
                    "\n";
            faces += " " + std::to_string(face.position[c]) + "/" + std::to_string(++vt);
        }
        faces += "\n";
    }
    return text + faces;
}

// Allows no tolerance, and unlike == it tells 0.0 from -0.0.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TEST_F(QuorlinScene, MeshCornersShowTheFilesTextureCoordinates) {
    writeText(folder / "box1.obj", boxObj());
    sequence(folder / "box#.obj", "#", false, 0, 1, 1, 1);
    setTime(1);
    // The evaluation prints to standard output; capturing it keeps the test log readable.
    testing::internal::CaptureStdout();
    ASSERT_EQ(meshTriangles(), 12);
    testing::internal::GetCapturedStdout();

    MFnMesh mesh(host->findPlug("q.Mesh").asMObject());
    MFloatArray u, v;
    ASSERT_TRUE(mesh.getUVs(u, v));
    MIntArray uvCounts, uvIds;
    ASSERT_TRUE(mesh.getAssignedUVs(uvCounts, uvIds));
    // Six quads of two triangles give 12 triangles, with three corners each.
    ASSERT_EQ(uvIds.length(), 36u);
    // Each quad is fanned from its first corner: (1, 2, 3) and (1, 3, 4).
    const int fan[2][3] = {{0, 1, 2}, {0, 2, 3}};
    unsigned int corner = 0;
    for (const Face& face : kBoxFaces) {
        for (const auto& triangle : fan) {
            for (int c : triangle) {
                SCOPED_TRACE("corner " + std::to_string(corner));
                // The ids lie in face, triangle and corner order, so one running counter matches
                // the three nested loops.
                const int id = uvIds[corner++];
                ASSERT_GE(id, 0);
                ASSERT_LT(static_cast<unsigned int>(id), u.length());
                EXPECT_TRUE(sameBits(u[id], face.st[c][0])) << u[id] << " " << face.st[c][0];
                EXPECT_TRUE(sameBits(v[id], face.st[c][1])) << v[id] << " " << face.st[c][1];
            }
        }
    }
    EXPECT_TRUE(messages().empty());
}
