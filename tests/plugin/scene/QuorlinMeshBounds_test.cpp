#include <gtest/gtest.h>

#include <string>

#include "SceneFixture.h"

// The host's summary of the node's mesh gives the bounding box in all three axes.
TEST_F(QuorlinScene, TheMeshSummaryBoundsDepthInZ) {
    // Two triangles that reach from z = -1.5 to z = 2.25, none of their corners at a box corner.
    writeText(folder / "deep1.obj",
              "v 0 0 -1.5\nv 2 0 0.25\nv 1 1 2.25\nv 0.5 0.75 -0.5\n"
              "f 1 2 3\nf 1 3 4\n");
    sequence(folder / "deep_.obj", "_", false, 0, 1, 1, 1);
    setTime(1);
    std::string summary;
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(host->getAttr("q.Mesh", &summary));
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(summary.substr(summary.find("bounding box")),
              "bounding box (0, 0, -1.5) to (2, 1, 2.25)");
}
