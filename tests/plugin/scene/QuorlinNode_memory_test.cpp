// The node when memory runs out during an evaluation: it fails or shows the frame uncached, the
// previous mesh or cache stays, and nothing escapes into the host. Memory is cut by refusing, while
// armed, every single allocation above a size, so that the large arrays of one step fail while
// the small bookkeeping of the graph goes through.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "../LimitedNew.h"
#include "SceneFixture.h"

namespace {

// Refuses allocations above `bytes` for as long as it lives.
class MemoryLimit {
  public:
    explicit MemoryLimit(std::size_t bytes) { limitednew::largestAllowed = bytes; }
    ~MemoryLimit() { limitednew::largestAllowed = 0; }
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;
};

bool hasLine(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

class QuorlinNodeMemory : public QuorlinScene {
  protected:
    void SetUp() override {
        QuorlinScene::SetUp();
#ifdef _WIN32
        GTEST_SKIP() << "the plug-in DLL links its own C++ runtime, whose operator new this "
                        "program cannot replace, so memory cannot be cut inside the plug-in";
#endif
    }
    std::string fileOf(int frame) const {
        return folder / ("walk" + std::to_string(frame) + ".obj");
    }
    void play(int start, int stop) {
        sequence(folder / "walk#.obj", "#", false, 0, start, stop, start);
    }
};

TEST_F(QuorlinNodeMemory, NoRoomToCacheShowsTheFrameAndKeepsTheCache) {
    // Many small frames make the cache's own list the largest thing one evaluation allocates:
    // it holds one shared handle per frame, so it takes this many to pass 4096 bytes on a
    // 32-bit build too.
    const int frames = 600;
    for (int f = 1; f <= frames + 1; ++f) writeText(fileOf(f), stripObj(1 + f % 5));
    play(1, frames + 1);
    caching(true);
    for (int f = 1; f <= frames; ++f) {
        setTime(f);
        ASSERT_EQ(meshTriangles(), 1 + f % 5) << f;
    }
    ASSERT_EQ(cachedFrames().size(), static_cast<size_t>(frames));
    mayaapi::MessageLog::clear();

    setTime(frames + 1);
    int shown;
    {
        MemoryLimit limit(4096);
        shown = meshTriangles();
    }
    EXPECT_EQ(shown, 1 + (frames + 1) % 5);
    EXPECT_EQ(cachedFrames().size(), static_cast<size_t>(frames));
    EXPECT_TRUE(hasLine(messages(), "Not enough memory to cache the frame"));

    // With memory back, the next read of the frame is cached as usual.
    setTime(frames);
    meshTriangles();
    setTime(frames + 1);
    EXPECT_EQ(meshTriangles(), 1 + (frames + 1) % 5);
    EXPECT_EQ(cachedFrames().size(), static_cast<size_t>(frames + 1));
}

TEST_F(QuorlinNodeMemory, NoRoomForTheMeshFailsTheEvaluationAndKeepsThePreviousMesh) {
    writeText(fileOf(1), stripObj(2000));
    writeText(fileOf(2), stripObj(3));
    play(1, 2);
    caching(true);
    setTime(1);
    ASSERT_EQ(meshTriangles(), 2000);
    const size_t vertices = static_cast<size_t>(meshVertices());
    setTime(2);
    ASSERT_EQ(meshTriangles(), 3);
    mayaapi::MessageLog::clear();

    // Frame 1 comes from the cache: its record copies fit, the Maya point array (four floats a
    // vertex) does not.
    setTime(1);
    int shown;
    {
        MemoryLimit limit(13 * vertices);
        shown = meshTriangles();
    }
    EXPECT_EQ(shown, 3);
    EXPECT_TRUE(hasLine(messages(), "Not enough memory for the Quorlin mesh"));

    setTime(2);
    meshTriangles();
    setTime(1);
    EXPECT_EQ(meshTriangles(), 2000);
}

}  // namespace
