#include <gtest/gtest.h>
#include <maya/MStatus.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "SceneFixture.h"

namespace {

// The file of frame f holds f + 1 triangles, so a mesh tells which frame it came from.
int trianglesOf(int frame) {
    return frame + 1;
}

// The report line of a failed Mesh evaluation.
std::string failureLine(MStatus::MStatusCode code) {
    // The status text follows "Cache" with no space between. It is taken from MStatus, so the
    // tests do not depend on the library's wording.
    return std::string("Error checking Cache") + MStatus(code).errorString().asChar() + "\n";
}

class QuorlinPlayback : public QuorlinScene {
  protected:
    // Frames first..last as walk<frame>.obj in the folder, and the node set to play them from
    // scene time `display`.
    void writeSequence(int first, int last) {
        for (int f = first; f <= last; ++f) writeFrame(f, trianglesOf(f));
    }
    void writeFrame(int frame, int triangles) { writeText(fileOf(frame), stripObj(triangles)); }
    std::string fileOf(int frame) const {
        return folder / ("walk" + std::to_string(frame) + ".obj");
    }
    // Frame start is shown at scene time display, and each later frame one time unit after it.
    void play(int start, int stop, int display) {
        sequence(folder / "walk#.obj", "#", false, 0, start, stop, display);
    }
    // Shows the time and gives the frame that the mesh came from.
    int frameAt(double time) {
        setTime(time);
        // Undoes trianglesOf, so it is right only for files written by writeSequence; tests that
        // write other counts compare meshTriangles() directly. After a failed evaluation it gives
        // the frame of the mesh that stayed.
        return meshTriangles() - 1;
    }
};

}  // namespace

TEST_F(QuorlinPlayback, SceneTimesShowTheFramesOfThePlayedRange) {
    // Files 0 and 101 exist as well, so times 0 and 101 of the range 1..100 are turned down for
    // the range and not for a missing file.
    writeSequence(0, 101);
    const struct {
        int start, stop, display;
        double time;
        int frame;  // -1: no frame, the previous mesh stays
    } cases[] = {
        {1, 100, 1, 1, 1},     {1, 100, 1, 50, 50}, {1, 100, 1, 100, 100}, {1, 100, 1, 0, -1},
        {1, 100, 1, 101, -1},  {0, 10, 20, 20, 0},  {0, 10, 20, 30, 10},   {0, 10, 20, 19, -1},
        {0, 10, 20, 31, -1},   {5, 5, 1, 1, 5},     {5, 5, 1, 2, -1},      {5, 5, 1, 0, -1},
        {5, 3, 1, 1, -1},      {5, 3, 1, 3, -1},    {5, 3, 1, 5, -1},      {1, 100, 1, 12.9, 12},
        {1, 100, 1, 10.7, 10}, {0, 10, 0, -0.5, 0}, {1, 100, 1, 0.99, -1}, {0, 10, 0, -1.5, -1},
        {3, 8, -2, -1.2, 4},
    };
    // Carries the last good frame from case to case, since all cases run on one node. The first
    // case has to show a frame, or there would be no previous mesh to compare with.
    int shown = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.start << ".." << c.stop << " from " << c.display << " at " << c.time);
        // The expected frame is start + (time cut towards zero) - display. For 3..8 from -2 at
        // -1.2 that is 3 + (-1) + 2 = 4, while 0.99 with display 1 gives time 0, one before the
        // range. A range such as 5..3 contains no frame at all.
        play(c.start, c.stop, c.display);
        ::testing::internal::CaptureStdout();
        const int frame = frameAt(c.time);
        // Capture ends before meshVertices() is called below, so the text holds only what the
        // evaluation in frameAt printed.
        const std::string printed = ::testing::internal::GetCapturedStdout();
        if (c.frame >= 0) {
            shown = c.frame;
            EXPECT_EQ(frame, c.frame);
            EXPECT_EQ(printed, std::to_string(2 * meshVertices()) + "\n" +
                                   std::to_string(meshVertices()) + "\n");
        } else {
            EXPECT_EQ(frame, shown);
            EXPECT_EQ(printed, failureLine(MStatus::kInvalidParameter));
        }
        // A time outside the range is no error for the user: nothing is shown.
        EXPECT_TRUE(messages().empty());
    }
}

TEST_F(QuorlinPlayback, ConnectedTimeFollowsTheSceneTimeInTheCurrentUnit) {
    writeSequence(1, 12);
    play(1, 12, 1);
    // From here the time comes from the scene, and the test moves it through the host instead of
    // setTime.
    ASSERT_TRUE(host->connectTime("q.InTime"));
    ASSERT_TRUE(host->setCurrentTime(5));
    EXPECT_EQ(meshTriangles(), trianglesOf(5));
    // Five film frames are 6.25 NTSC frames: the node reads its time in the unit shown.
    ASSERT_TRUE(host->setTimeUnit("ntsc"));
    EXPECT_EQ(meshTriangles(), trianglesOf(6));
    // The 12 is now counted in NTSC frames. Taken as film frames it would be 15, past the end of
    // the range.
    ASSERT_TRUE(host->setCurrentTime(12));
    EXPECT_EQ(meshTriangles(), trianglesOf(12));
}

TEST_F(QuorlinPlayback, CachingKeepsOneFrameForEachDistinctFrame) {
    writeSequence(1, 6);
    play(1, 6, 1);
    EXPECT_EQ(cachedFrames(), std::vector<int32_t>());
    caching(true);
    // Nine evaluations of four different frames: revisits, in a row or later, must add no second
    // entry.
    for (int time : {1, 2, 3, 2, 1, 3, 5, 5, 2}) {
        SCOPED_TRACE(time);
        EXPECT_EQ(frameAt(time), time);
    }
    EXPECT_EQ(cachedFrames(), std::vector<int32_t>({1, 2, 3, 5}));
    // An out-of-range time adds nothing.
    frameAt(9);
    EXPECT_EQ(cachedFrames(), std::vector<int32_t>({1, 2, 3, 5}));
}

// Adding a frame must publish a new cache object and leave the old one alone. The test holds the
// object that has frame 1, lets frame 2 be cached, then looks into the held one.
TEST_F(QuorlinPlayback, PublishedCacheObjectIsNeverChangedInPlace) {
    writeSequence(1, 3);
    play(1, 3, 1);
    caching(true);
    EXPECT_EQ(frameAt(1), 1);
    // A reference to the cache object as it was published, as anything in Maya may hold it.
    const MObject held = host->findPlug("q.Obj-Cache").asMObject();
    EXPECT_EQ(frameAt(2), 2);
    EXPECT_EQ(cachedFrames(), std::vector<int32_t>({1, 2}));
    EXPECT_NE(host->findPlug("q.Obj-Cache").asMObject(), held);
    const MPxData* px = MFnPluginData(held).constData();
    ASSERT_NE(px, nullptr);
    // The static_cast below is unchecked, so the type name has to be confirmed first.
    ASSERT_STREQ(px->name().asChar(), "QuorlinCache");
    const QuorlinFrameCache* old = static_cast<const zeb_QuorlinCacheData*>(px)->getCache();
    ASSERT_EQ(old->getDataSets().size(), 1u);
    EXPECT_EQ(old->getDataSets()[0].getFrame(), 1);
    EXPECT_TRUE(old->has(1));
    EXPECT_FALSE(old->has(2));
}

TEST_F(QuorlinPlayback, CachedFrameIsServedAfterItsFileIsDeleted) {
    writeSequence(1, 4);
    play(1, 4, 1);
    caching(true);
    EXPECT_EQ(frameAt(3), 3);
    // Checked, because with the file still there the test would pass even without a cache.
    ASSERT_EQ(std::remove(fileOf(3).c_str()), 0);
    // Moves the node off frame 3; otherwise the mesh already shown could answer the next read
    // without a look into the cache.
    EXPECT_EQ(frameAt(4), 4);
    EXPECT_EQ(frameAt(3), 3);
    EXPECT_TRUE(messages().empty());
}

TEST_F(QuorlinPlayback, CachedFrameIsServedAfterFilenameIsEmptied) {
    writeSequence(1, 4);
    play(1, 4, 1);
    caching(true);
    EXPECT_EQ(frameAt(2), 2);
    EXPECT_EQ(frameAt(3), 3);
    setText("Filename", "");
    EXPECT_EQ(frameAt(2), 2);
    EXPECT_TRUE(messages().empty());

    // A frame that was never read needs the file name.
    ::testing::internal::CaptureStdout();
    // Frame 4 is not in the cache and cannot be read, so the mesh of frame 2 stays.
    EXPECT_EQ(frameAt(4), 2);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), failureLine(MStatus::kFailure));
    EXPECT_EQ(messages(), std::vector<std::string>({"// Warning: No Filename for ObjLoad //"}));
}

TEST_F(QuorlinPlayback, CachedFramesOutliveChangesToTheNamingRules) {
    writeSequence(1, 3);
    play(1, 3, 1);
    caching(true);
    EXPECT_EQ(frameAt(2), 2);
    // Another sequence under other rules: frame 2 still comes from the cache, frame 3 is new.
    writeText(folder / "other0003.obj", stripObj(40));
    // The new rules turn frame 3 into other0003.obj. No other0002.obj exists, so frame 2 can come
    // only from the cache, which goes by frame number and not by file name.
    sequence(folder / "other_.obj", "_", true, 4, 1, 3, 1);
    EXPECT_EQ(frameAt(2), 2);
    EXPECT_EQ(meshTriangles(), trianglesOf(2));
    setTime(3);
    EXPECT_EQ(meshTriangles(), 40);
}

TEST_F(QuorlinPlayback, WithoutCachingEveryEvaluationReadsTheFile) {
    writeSequence(1, 2);
    play(1, 2, 1);
    caching(true);
    EXPECT_EQ(frameAt(1), 1);
    EXPECT_EQ(frameAt(2), 2);

    caching(false);
    writeFrame(1, 10);
    setTime(1);
    EXPECT_EQ(meshTriangles(), 10);
    writeFrame(1, 20);
    // Time goes to 2 and back so that frame 1 is evaluated again and its rewritten file is read.
    setTime(2);
    EXPECT_EQ(meshTriangles(), trianglesOf(2));
    setTime(1);
    EXPECT_EQ(meshTriangles(), 20);
    // The cache keeps what it held, and serves it again once caching is back on.
    EXPECT_EQ(cachedFrames(), std::vector<int32_t>({1, 2}));
    caching(true);
    setTime(2);
    meshTriangles();
    // The cached mesh of 2 triangles returns, although the file on disk now has 20.
    EXPECT_EQ(frameAt(1), 1);
}

TEST_F(QuorlinPlayback, ClearCacheEmptiesTheCacheWhetherCachingIsOnOrOff) {
    writeSequence(1, 3);
    play(1, 3, 1);
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        // Restores walk1.obj, which the first round leaves with 30 triangles.
        writeSequence(1, 3);
        caching(true);
        for (int time : {1, 2, 3}) frameAt(time);
        ASSERT_EQ(cachedFrames(), std::vector<int32_t>({1, 2, 3}));
        // Set after the cache is filled, so that in the second round the clearing happens with
        // caching off.
        caching(on);
        clearCache();
        EXPECT_EQ(cachedFrames(), std::vector<int32_t>());
        // The next evaluation of a frame reads its file again.
        caching(true);
        writeFrame(1, 30);
        setTime(1);
        EXPECT_EQ(meshTriangles(), 30);
        EXPECT_EQ(cachedFrames(), std::vector<int32_t>({1}));
        // Leaves the cache empty for the next round, which would otherwise be served frame 1 with
        // 30 triangles.
        clearCache();
    }
}

TEST_F(QuorlinPlayback, FailedFetchesKeepThePreviousMeshAndSayWhy) {
    const struct {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> messages;
        MStatus::MStatusCode code;
    } cases[] = {
        {"time outside the range", [this] { setTime(40); }, {}, MStatus::kInvalidParameter},
        {"missing file",
         [this] { std::remove(fileOf(2).c_str()); },
         {"// Error: Problems on ReadFile! (file empty ?) //"},
         MStatus::kEndOfFile},
        {"empty file",
         [this] { writeText(fileOf(2), ""); },
         {"// Error: Problems on ReadFile! (file empty ?) //"},
         MStatus::kEndOfFile},
        {"whitespace-only file",
         [this] { writeText(fileOf(2), "  \n\t\n \r\n"); },
         {"// Error: Problems on ReadFile! (file empty ?) //"},
         MStatus::kEndOfFile},
        // The reader's reason follows, with the file's name.
        {"file without faces",
         [this] { writeText(fileOf(2), "v 0 0 0\nv 1 0 0\n"); },
         {"// Error: Problems on ReadFile! (file empty ?) //",
          "// Error: " + fileOf(2) + ": the file has no faces //"},
         MStatus::kEndOfFile},
        {"broken statement",
         [this] { writeText(fileOf(2), "v 0 0 0\nv 1 0 0\nv 1,5 0 0\nf 1 2 3\n"); },
         {"// Error: Problems on ReadFile! (file empty ?) //",
          "// Error: " + fileOf(2) + ": line 3: \"1,5\" is not a number //"},
         MStatus::kEndOfFile},
        {"a folder in place of the file",
         [this] {
             std::remove(fileOf(2).c_str());
             std::filesystem::create_directory(fileOf(2));
         },
         {"// Error: Problems on ReadFile! (file empty ?) //"},
         MStatus::kEndOfFile},
        {"empty Filename",
         [this] { setText("Filename", ""); },
         {"// Warning: No Filename for ObjLoad //"},
         MStatus::kFailure},
        {"Filename of separators only",
         [this] { setText("Filename", "##"); },
         {"// Error: No Filename set for Quorlin Import //"},
         MStatus::kUnknownParameter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeSequence(1, 3);
        play(1, 3, 1);
        EXPECT_EQ(frameAt(1), 1);
        mayaapi::MessageLog::clear();
        setTime(2);
        c.change();
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(meshTriangles(), trianglesOf(1));
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), failureLine(c.code));
        EXPECT_EQ(messages(), c.messages);
        // The failure is remembered as clean: asking again does not evaluate again.
        mayaapi::MessageLog::clear();
        EXPECT_EQ(meshTriangles(), trianglesOf(1));
        EXPECT_TRUE(messages().empty());
        std::filesystem::remove(fileOf(2));
    }
}

TEST_F(QuorlinPlayback, OnlyTheNamedInputsReEvaluateTheMesh) {
    writeSequence(1, 2);
    play(1, 2, 1);
    EXPECT_EQ(frameAt(1), 1);
    // The file now differs from the mesh on show, so a count of 2 below proves that no evaluation
    // took place.
    writeFrame(1, 9);
    // Neither switching caching on nor touching the clear input makes Mesh dirty.
    caching(true);
    EXPECT_EQ(meshTriangles(), trianglesOf(1));
    EXPECT_TRUE(host->setAttr("q.ClearCacheIn", true));
    EXPECT_EQ(meshTriangles(), trianglesOf(1));
    EXPECT_EQ(cachedFrames(), std::vector<int32_t>());
    // Every input of the naming rules and the frame range does.
    const std::function<void()> changes[] = {
        [&] { setText("Filename", folder / "walk#.obj"); },
        [&] { setText("PaddingChar", "#"); },
        [&] { EXPECT_TRUE(host->setAttr("q.LeadingZeros", false)); },
        [&] { set("PaddingSize", 0); },
        [&] { set("StartFrame", 1); },
        [&] { set("StopFrame", 2); },
        [&] { set("DisplayFrame", 1); },
        [&] { setTime(1); },
    };
    // Every step writes one triangle more than the last, 10 up to 17, so a stale mesh can never
    // match. The changes set the values the inputs already have: setting one is enough to make the
    // mesh dirty.
    int triangles = 9;
    for (size_t i = 0; i < sizeof(changes) / sizeof(changes[0]); ++i) {
        SCOPED_TRACE(i);
        // Keeps frame 1 from being stored or served from the cache, which would hide the new file.
        caching(false);
        writeFrame(1, ++triangles);
        changes[i]();
        EXPECT_EQ(meshTriangles(), triangles);
    }
}

TEST_F(QuorlinPlayback, EachNodeKeepsItsOwnCache) {
    writeSequence(1, 3);
    play(1, 3, 1);
    caching(true);
    ASSERT_TRUE(host->createNode("zebQuorlin", "r"));
    ASSERT_TRUE(host->setAttrString("r.Filename", folder / "walk#.obj"));
    ASSERT_TRUE(host->setAttrString("r.PaddingChar", "#"));
    ASSERT_TRUE(host->setAttr("r.StartFrame", 1));
    ASSERT_TRUE(host->setAttr("r.StopFrame", 3));
    ASSERT_TRUE(host->setAttr("r.DisplayFrame", 1));
    ASSERT_TRUE(host->setAttr("r.EnableCaching", true));
    frameAt(1);
    frameAt(2);
    ASSERT_TRUE(host->setAttrTime("r.InTime", 3));
    // Makes r evaluate and cache frame 3; if the two nodes shared a cache, 3 would turn up in the
    // list below.
    MFnMesh other(host->findPlug("r.Mesh").asMObject());
    EXPECT_EQ(other.numPolygons(), trianglesOf(3));
    EXPECT_EQ(cachedFrames(), std::vector<int32_t>({1, 2}));
}
