#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../plugin/SequenceFiles.h"
#include "TestPlatform.h"

// The example player run as a user runs it: a scene script, a node, and what it prints.

namespace {

// Text mode: the Windows player's lines end in CR LF.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The player's own lines; with --verbose the node's diagnostic lines come in between.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("pass ", 0) == 0 || line.rfind("time ", 0) == 0) out.push_back(line);
    return out;
}

// The centre of the bounding box of the "v" lines of an OBJ file, as the player prints it.
std::string boxCentreText(const std::string& objPath) {
    std::istringstream in(readFile(objPath));
    bool any = false;
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("v ", 0) != 0) continue;
        float p[3];
        if (std::sscanf(line.c_str(), "v %f %f %f", &p[0], &p[1], &p[2]) != 3) continue;
        for (int k = 0; k < 3; ++k) {
            if (!any || p[k] < lo[k]) lo[k] = p[k];
            if (!any || p[k] > hi[k]) hi[k] = p[k];
        }
        any = true;
    }
    char text[96];
    std::snprintf(text, sizeof text, "centre (%.3f, %.3f, %.3f)",
                  static_cast<double>(lo[0] + (hi[0] - lo[0]) / 2.0f),
                  static_cast<double>(lo[1] + (hi[1] - lo[1]) / 2.0f),
                  static_cast<double>(lo[2] + (hi[2] - lo[2]) / 2.0f));
    return text;
}

class PlayTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder.ok()); }

    // Runs the player from the working directory `cwd`; answers its exit status and keeps what
    // it printed in out and err.
    int play(const std::vector<std::string>& args, const std::string& cwd) {
        const int status = testplatform::runProgram(PLAY_PROGRAM, args, folder / "out.txt",
                                                    folder / "err.txt", cwd);
        out = readFile(folder / "out.txt");
        err = readFile(folder / "err.txt");
        return status;
    }

    // A scene of one node, "walk", playing `Filename` (relative names as they stand) frames
    // `start` to `stop` from time 1 on, three-digit frame numbers after '_', caching as given.
    std::string walkScene(const std::string& fileName, int start = 1, int stop = 2,
                          bool caching = true) {
        const std::string path = folder / "walk.mel";
        writeText(path, "loadPlugin \"" QUORLIN_PLUGIN_PATH
                        "\"\n"
                        "createNode zebQuorlin -n walk\n"
                        "setAttr walk.Filename -type \"string\" \"" +
                            fileName +
                            "\"\n"
                            "setAttr walk.PaddingChar -type \"string\" \"_\"\n"
                            "setAttr walk.LeadingZeros 1\n"
                            "setAttr walk.PaddingSize 3\n"
                            "setAttr walk.StartFrame " +
                            std::to_string(start) + "\nsetAttr walk.StopFrame " +
                            std::to_string(stop) +
                            "\n"
                            "setAttr walk.DisplayFrame 1\n"
                            "setAttr walk.EnableCaching " +
                            (caching ? "1" : "0") +
                            "\n"
                            "connectAttr time1.outTime walk.InTime\n");
        return path;
    }

    TempFolder folder;
    std::string out, err;
};

}  // namespace

// The example scene itself, as the README plays it with a tree's own plug-in: a copy of it, whose
// plug-in path leads nowhere from where the copy lies, with --plugin naming this tree's plug-in,
// run from the top of the source tree as scripts/play.sh runs it.
TEST_F(PlayTest, TheExampleRingMovesAndComesFromTheCacheOnTheSecondPass) {
    writeText(folder / "ring.mel", readFile(QUORLIN_SOURCE_DIR "/examples/ring.mel"));

    ASSERT_EQ(play({"--plugin", QUORLIN_PLUGIN_PATH, folder / "ring.mel", "ring"},
                   QUORLIN_SOURCE_DIR),
              0)
        << err;
    const std::vector<std::string> shown = lines(out);
    ASSERT_EQ(shown.size(), 2u * 25u) << out;
    std::set<std::string> centres;
    for (int pass = 1; pass <= 2; ++pass) {
        EXPECT_EQ(shown[(pass - 1) * 25], "pass " + std::to_string(pass));
        for (int frame = 1; frame <= 24; ++frame) {
            const std::string& line = shown[(pass - 1) * 25 + frame];
            SCOPED_TRACE(line);
            char file[32];
            std::snprintf(file, sizeof file, "/examples/ring/ring.%04d.obj", frame);
            const std::string centre = boxCentreText(QUORLIN_SOURCE_DIR + std::string(file));
            char expected[160];
            std::snprintf(expected, sizeof expected,
                          "time %3d  frame %3d  vertices  157  triangles  100  %s  %s",
                          frame + 10, frame, centre.c_str(),
                          pass == 1 ? "read from file" : "from cache");
            EXPECT_EQ(line, expected);
            centres.insert(centre);
        }
    }
    // The ring wobbles: its centre is seldom the same in two frames.
    EXPECT_GE(centres.size(), 12u);
}

// Each frame that could not be shown names, with --verbose, the file the node looked for, and
// where a relative name was looked for; without it, a hint says how to see them.
TEST_F(PlayTest, FramesNotShownNameTheirExpectedFileWhenVerbose) {
    writeText(folder / "walk001.obj", stripObj(3));
    const std::string absolute = walkScene(folder / "walk_.obj");
    EXPECT_EQ(play({"--verbose", "--passes", "1", absolute, "walk"}, folder.path()), 1);
    std::vector<std::string> shown = lines(out);
    ASSERT_EQ(shown.size(), 3u) << out;
    EXPECT_EQ(shown[1].rfind("time   1  frame   1  vertices", 0), 0u) << shown[1];
    EXPECT_NE(shown[1].find("triangles    3  centre (1.000, 0.500, 0.000)  read from file"),
              std::string::npos)
        << shown[1];
    EXPECT_EQ(shown[2], "time   2  frame   2  not shown (kUnknownParameter): Unknown parameter; "
                        "expected file " +
                            (folder / "walk002.obj") + ", which does not exist");

    const std::string relative = walkScene("walk_.obj");
    const std::string elsewhere = folder / "elsewhere";
    ASSERT_TRUE(std::filesystem::create_directory(elsewhere));
    EXPECT_EQ(play({"--verbose", "--passes", "1", relative, "walk"}, elsewhere), 1);
    shown = lines(out);
    ASSERT_EQ(shown.size(), 3u) << out;
    // The working directory as the system names it (the temporary folder may be a link).
    std::error_code failed;
    std::string cwd = std::filesystem::canonical(elsewhere, failed).make_preferred().string();
    if (failed) cwd = elsewhere;
    for (int frame = 1; frame <= 2; ++frame)
        EXPECT_NE(shown[frame].find("; expected file walk00" + std::to_string(frame) +
                                    ".obj (relative to the working directory " + cwd +
                                    "), which does not exist"),
                  std::string::npos)
            << shown[frame];

    EXPECT_EQ(play({"--passes", "1", absolute, "walk"}, folder.path()), 1);
    EXPECT_EQ(out.find("expected file"), std::string::npos) << out;
    EXPECT_NE(err.find("quorlin-play: 1 of 2 frames not shown; --verbose names the file each one "
                       "needed"),
              std::string::npos)
        << err;
}

// A frame whose file the reader refuses says why after the file it looked for.
TEST_F(PlayTest, FramesTheReaderRefusesGiveItsReasonWhenVerbose) {
    writeText(folder / "walk001.obj", stripObj(3));
    writeText(folder / "walk002.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2\n");
    const std::string absolute = walkScene(folder / "walk_.obj");
    EXPECT_EQ(play({"--verbose", "--passes", "1", absolute, "walk"}, folder.path()), 1);
    const std::vector<std::string> shown = lines(out);
    ASSERT_EQ(shown.size(), 3u) << out;
    EXPECT_EQ(shown[2],
              "time   2  frame   2  not shown (kUnknownParameter): Unknown parameter; "
              "expected file " +
                  (folder / "walk002.obj") + "; line 4: a face needs three corners");
}

// A frame is served from the cache only when the cache held it before its evaluation. Frames the
// cache cannot hold (4,194,303 and above) are read from their files on every pass, and say so.
TEST_F(PlayTest, FramesTheCacheCannotHoldAreReadFromTheirFilesEveryPass) {
    for (int frame = 4194302; frame <= 4194304; ++frame)
        writeText(folder / ("walk" + std::to_string(frame) + ".obj"), stripObj(frame - 4194300));
    const std::string scene = walkScene(folder / "walk_.obj", 4194302, 4194304);
    ASSERT_EQ(play({scene, "walk"}, folder.path()), 0) << err;
    const std::vector<std::string> shown = lines(out);
    ASSERT_EQ(shown.size(), 8u) << out;
    const struct {
        size_t line;
        const char* starts;
        const char* source;
    } expected[] = {
        {1, "time   1  frame 4194302  vertices    4  triangles    2", "read from file"},
        {2, "time   2  frame 4194303  vertices    5  triangles    3", "read from file"},
        {3, "time   3  frame 4194304  vertices    6  triangles    4", "read from file"},
        {5, "time   1  frame 4194302  vertices    4  triangles    2", "from cache"},
        {6, "time   2  frame 4194303  vertices    5  triangles    3", "read from file"},
        {7, "time   3  frame 4194304  vertices    6  triangles    4", "read from file"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(shown[e.line]);
        EXPECT_EQ(shown[e.line].rfind(e.starts, 0), 0u);
        EXPECT_EQ(shown[e.line].substr(shown[e.line].rfind("  ") + 2), e.source);
    }

    // With caching off nothing comes from the cache, on any pass.
    ASSERT_EQ(play({walkScene(folder / "walk_.obj", 4194302, 4194304, false), "walk"},
                   folder.path()),
              0)
        << err;
    EXPECT_EQ(out.find("from cache"), std::string::npos) << out;
    EXPECT_EQ(lines(out).size(), 8u) << out;
}

// The centre of a mesh with depth is that of its bounding box in z as in x and y.
TEST_F(PlayTest, TheCentreIsThatOfTheBoundingBoxInAllThreeAxes) {
    writeText(folder / "walk001.obj",
              "v 0 0 -1.5\nv 2 0 0.25\nv 1 1 2.25\nv 0.5 0.75 -0.5\nf 1 2 3\nf 1 3 4\n");
    writeText(folder / "walk002.obj", stripObj(2));
    ASSERT_EQ(play({"--passes", "1", walkScene(folder / "walk_.obj"), "walk"}, folder.path()), 0)
        << err;
    const std::vector<std::string> shown = lines(out);
    ASSERT_EQ(shown.size(), 3u) << out;
    EXPECT_NE(shown[1].find("  centre (1.000, 0.500, 0.375)  "), std::string::npos) << shown[1];
    EXPECT_EQ(boxCentreText(folder / "walk001.obj"), "centre (1.000, 0.500, 0.375)");
    EXPECT_NE(shown[2].find("  centre (0.500, 0.500, 0.000)  "), std::string::npos) << shown[2];
}

// A frame whose file is there but cannot be read is named as such, not as missing.
TEST_F(PlayTest, AFrameWhoseFileCannotBeReadSaysSoWhenVerbose) {
    writeText(folder / "walk001.obj", stripObj(3));
    // A folder in the file's place: it exists, and nothing can be read from it as a file.
    ASSERT_TRUE(std::filesystem::create_directory(folder / "walk002.obj"));
    EXPECT_EQ(play({"--verbose", "--passes", "1", walkScene(folder / "walk_.obj"), "walk"},
                   folder.path()),
              1);
    const std::vector<std::string> shown = lines(out);
    ASSERT_EQ(shown.size(), 3u) << out;
    EXPECT_EQ(shown[2].rfind("time   2  frame   2  not shown ", 0), 0u) << shown[2];
    EXPECT_NE(shown[2].find("; expected file " + (folder / "walk002.obj") + ", which cannot be read"),
              std::string::npos)
        << shown[2];
    EXPECT_EQ(shown[2].find("does not exist"), std::string::npos) << shown[2];
}

// --plugin: the script's own loadPlugin commands load the given plug-in, whatever they name; the
// other commands run as they stand, and a message names the line of the script it comes from.
TEST_F(PlayTest, ThePluginOptionLoadsItsPluginWhereTheScriptLoadsOne) {
    writeText(folder / "walk001.obj", stripObj(1));
    writeText(folder / "walk002.obj", stripObj(2));
    // walkScene's commands after a comment line, with the load on one line with the creation.
    std::string scene = readFile(walkScene(folder / "walk_.obj"));
    const std::string load =
        "loadPlugin \"" QUORLIN_PLUGIN_PATH "\"\ncreateNode zebQuorlin -n walk\n";
    ASSERT_EQ(scene.rfind(load, 0), 0u);
    scene = "// made for another tree\nloadPlugin \"elsewhere/zeb_QuorlinImporter_M2009_x64.so\"; "
            "createNode zebQuorlin -n walk\n" +
            scene.substr(load.size());
    const std::string path = folder / "other.mel";
    writeText(path, scene);

    EXPECT_EQ(play({"--passes", "1", path, "walk"}, folder.path()), 1);
    EXPECT_NE(err.find("line 2: loadPlugin"), std::string::npos) << err;
    ASSERT_EQ(play({"--passes", "1", "--plugin", QUORLIN_PLUGIN_PATH, path, "walk"}, folder.path()),
              0)
        << err;
    std::vector<std::string> shown = lines(out);
    ASSERT_EQ(shown.size(), 3u) << out;
    EXPECT_NE(shown[1].find("triangles    1"), std::string::npos) << shown[1];
    EXPECT_NE(shown[2].find("triangles    2"), std::string::npos) << shown[2];

    // A failing command further down is reported at its own line.
    writeText(path, scene + "\n\nsetAttr walk.NoSuchAttribute 1\n");
    const int failingLine = static_cast<int>(std::count(scene.begin(), scene.end(), '\n')) + 3;
    EXPECT_EQ(play({"--plugin", QUORLIN_PLUGIN_PATH, path, "walk"}, folder.path()), 1);
    EXPECT_NE(err.find("line " + std::to_string(failingLine) + ": "), std::string::npos) << err;
    EXPECT_EQ(err.find("line 2: "), std::string::npos) << err;
}

// A relative --plugin path is taken from the working directory, not from beside the script.
TEST_F(PlayTest, ARelativePluginPathIsTakenFromTheWorkingDirectory) {
    writeText(folder / "walk001.obj", stripObj(1));
    writeText(folder / "walk002.obj", stripObj(1));
    const std::filesystem::path plugin(QUORLIN_PLUGIN_PATH);
    const std::string name = plugin.filename().string();
    const std::string scene = walkScene(folder / "walk_.obj");
    // Beside the script, a file of the plug-in's name that is no plug-in.
    writeText(folder / name, "not a library\n");
    EXPECT_EQ(play({"--passes", "1", "--plugin", name, scene, "walk"},
                   plugin.parent_path().string()),
              0)
        << err;

    EXPECT_EQ(play({"--plugin"}, folder.path()), 2);
    EXPECT_NE(err.find("--plugin takes the path of a plug-in"), std::string::npos) << err;
    EXPECT_EQ(play({"--plugin", "no-such-plugin.so", scene, "walk"}, folder.path()), 1);
    EXPECT_NE(err.find("no-such-plugin.so"), std::string::npos) << err;
}
