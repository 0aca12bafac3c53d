// Loading a frame file when memory runs out part-way: the load fails like an unreadable file,
// the record stays as it was, and nothing escapes to the host. Memory is cut by a budget of
// bytes, so that every allocation of a read gets cut short at one budget or another.

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <string>

#include "LimitedNew.h"
#include "ObjFileLoad.h"
#include "TestPlatform.h"

namespace {

std::string stripFile() {
    std::string text;
    const int triangles = 400;
    for (int i = 0; i < triangles + 2; ++i) {
        text += "v " + std::to_string(i / 2) + " " + std::to_string(i % 2) + " 0\n";
        text += "vt " + std::to_string(i / 2 * 0.01) + " " + std::to_string(i % 2) + "\n";
    }
    for (int t = 1; t <= triangles; ++t) {
        text += "f " + std::to_string(t) + "/" + std::to_string(t) + " " + std::to_string(t + 1) +
                "/" + std::to_string(t + 1) + " " + std::to_string(t + 2) + "/" +
                std::to_string(t + 2) + "\n";
    }
    return text;
}

TEST(ObjFileLoadMemory, RunningOutOfMemoryFailsTheLoadAndKeepsTheRecord) {
    const std::string path = ::testing::TempDir() + "ObjFileLoad_memory_test_" +
                             std::to_string(testplatform::processId()) + ".obj";
    std::ofstream(path, std::ios::binary) << stripFile();

    QuorlinMeshData full;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(ObjFileLoad::loadRecord(path, full));
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(full.triangleIndices.size(), 3u * 400u);

    int failed = 0;
    for (long long limit = 0; limit < (8ll << 20); limit = limit * 2 + 512) {
        SCOPED_TRACE("budget " + std::to_string(limit));
        QuorlinMeshData record;
        testing::internal::CaptureStderr();  // the reader's "." for vectors without direction
        limitednew::budget = limit;
        const bool loaded = ObjFileLoad::loadRecord(path, record);
        limitednew::budget = -1;
        testing::internal::GetCapturedStderr();
        if (loaded) {
            EXPECT_EQ(record.triangleIndices, full.triangleIndices);
            EXPECT_EQ(record.positions, full.positions);
        } else {
            ++failed;
            EXPECT_EQ(record.vertexCount, 0);
            EXPECT_TRUE(record.triangleIndices.empty());
            EXPECT_TRUE(record.positions.empty());
            EXPECT_TRUE(record.texCoords.empty());
        }
    }
    // The small budgets cut the read short; the largest lets it through.
    EXPECT_GT(failed, 5);
    std::remove(path.c_str());
}

}  // namespace
