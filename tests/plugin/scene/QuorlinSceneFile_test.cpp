#include <gtest/gtest.h>
#include <maya/MFnDependencyNode.h>
#include <mayaapi/Scene.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SceneFixture.h"

namespace {

// A node playing walk1..walk4 with caching on, its time connected, frames 1 to 3 played (so in its
// cache), saved to scene.qscene.
class QuorlinSceneFile : public QuorlinScene {
  protected:
    // The base class has to run first, since host and folder are used right after it. A failed
    // ASSERT in here makes googletest skip the test body.
    void SetUp() override {
        QuorlinScene::SetUp();
        // Frame f gets f + 1 triangles, so a count identifies its frame: frame 3 shows 4
        // triangles.
        for (int f = 1; f <= 4; ++f) writeFrame(f, f + 1);
        sequence(folder / "walk_.obj", "_", true, 0, 1, 4, 1);
        caching(true);
        ASSERT_TRUE(host->connectTime("q.InTime"));
        ::testing::internal::CaptureStdout();
        // Reading the mesh after each time change is what evaluates the node and fills the cache.
        // Frame 4 is left unplayed, and the time stays at 3, the value the save records.
        for (int t : {1, 2, 3}) {
            ASSERT_TRUE(host->setCurrentTime(t));
            ASSERT_EQ(meshTriangles(), t + 1);
        }
        ::testing::internal::GetCapturedStdout();
        ASSERT_EQ(cachedFrames(), std::vector<int32_t>({1, 2, 3}));
        scene = folder / "scene.qscene";
        ASSERT_TRUE(host->execute("file -rename \"" + scene + "\"; file -save"));
        saved = readText(scene);
        // Messages from the setup must not be mistaken for those of the open commands under test.
        mayaapi::MessageLog::clear();
    }

    // Writing an existing frame again replaces its file, which lets a test change the disk behind
    // the cache.
    void writeFrame(int frame, int triangles) {
        writeText(folder / ("walk" + std::to_string(frame) + ".obj"), stripObj(triangles));
    }
    // Binary mode keeps the bytes as they are, so cutting the text by length matches cutting the
    // file.
    static std::string readText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Uses EXPECT because googletest's ASSERT macros cannot be used in a function that returns a
    // value. After a failure the text is returned as getAttr left it.
    std::string get(const std::string& plug) {
        std::string text;
        EXPECT_TRUE(host->getAttr(plug, &text)) << plug;
        return text;
    }
    // Everything a refused open must leave as it was, down to the node and data objects.
    std::string snapshot() {
        std::ostringstream s;
        s << mayaapi::Scene::nodeCount() << " nodes, time " << host->currentTime() << " "
          << host->timeUnit() << ", scene " << host->sceneName() << "\n";
        for (const char* name : {"q", "r"}) {
            MObject node = mayaapi::Scene::findNode(name);
            // Only the refusal test has a node "r" when it takes a snapshot; a missing node is
            // simply left out.
            if (node.isNull()) continue;
            // Prints the addresses of the node object and of its cache data, so a node that was
            // rebuilt with equal values still shows up as a difference.
            s << name << " " << MFnDependencyNode(node).userNode() << " cache "
              << MFnPluginData(host->findPlug(std::string(name) + ".Obj-Cache").asMObject())
                     .constData()
              << "\n";
            // Asking for Mesh evaluates the node, so taking a snapshot can itself add the current
            // frame to the cache. The caller evaluates once beforehand to keep later snapshots
            // equal.
            for (const char* attr : {"Filename", "PaddingChar", "LeadingZeros", "PaddingSize",
                                     "InTime", "EnableCaching", "StartFrame", "StopFrame",
                                     "DisplayFrame", "Mesh", "Obj-Cache"})
                s << "  " << attr << " " << get(std::string(name) + "." + attr) << "\n";
        }
        for (int32_t frame : cachedFrames()) s << frame << " ";
        return s.str();
    }

    // The path of the saved scene and its full text, both filled by SetUp.
    std::string scene, saved;
};

}  // namespace

TEST_F(QuorlinSceneFile, AReopenedNodeHasItsValuesAndAnEmptyCache) {
    // What is stored: the storable inputs and the cache's (empty) written form; no mesh.
    const std::string cacheLine = "\tsetAttr \".Obj-Cache\" -type \"QuorlinCache\";\n";
    // Nothing follows the type name, although three frames were in the cache when the scene was
    // saved.
    EXPECT_NE(saved.find(cacheLine), std::string::npos) << saved;
    EXPECT_NE(saved.find("connectAttr \"time1.outTime\" \"q.InTime\";\n"), std::string::npos);
    // Searching for ".ClearCache" also covers ".ClearCacheIn", which begins with the same text.
    for (const char* absent : {".Mesh", ".ClearCache"})
        EXPECT_EQ(saved.find(absent), std::string::npos) << absent;

    // InTime is not listed because its value comes from the connection, which the current time
    // covers further down.
    const std::vector<std::string> attributes = {
        "Filename", "PaddingChar", "LeadingZeros", "PaddingSize", "EnableCaching",
        "StartFrame", "StopFrame", "DisplayFrame"};
    std::vector<std::string> before;
    for (const std::string& a : attributes) before.push_back(get("q." + a));

    // Frame 2 changes on disk; the cache still serves the old one.
    writeFrame(2, 30);
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(host->setCurrentTime(2));
    EXPECT_EQ(meshTriangles(), 3);
    // Values changed after the save, and a node the file does not hold.
    set("StopFrame", 2);
    // The file was saved with caching on, so switching it off here shows that the open restores
    // the setting.
    caching(false);
    ASSERT_TRUE(host->createNode("zebQuorlin", "r"));

    ASSERT_TRUE(host->execute("file -f -open \"" + scene + "\""));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(mayaapi::Scene::nodeCount(), 1u);
    EXPECT_TRUE(mayaapi::Scene::findNode("r").isNull());
    for (size_t i = 0; i < attributes.size(); ++i) EXPECT_EQ(get("q." + attributes[i]), before[i]);
    // The time was moved to 2 after the save; 3 is the value from the file.
    EXPECT_EQ(host->currentTime(), 3);
    EXPECT_EQ(cachedFrames(), std::vector<int32_t>());

    // Played again, the frames come from disk, and caching (restored on) keeps them again.
    ASSERT_TRUE(host->setCurrentTime(2));
    // 30 triangles can only come from the rewritten file. A cache that had survived the open would
    // still give 3.
    EXPECT_EQ(meshTriangles(), 30);
    ASSERT_TRUE(host->setCurrentTime(4));
    EXPECT_EQ(meshTriangles(), 5);
    ::testing::internal::GetCapturedStdout();
    // Only the two frames played since the open are listed; 1 and 3 from before the save have not
    // come back.
    EXPECT_EQ(cachedFrames(), std::vector<int32_t>({2, 4}));

    // A file without the cache still gives the node one: its post-construction step runs.
    std::string withoutCache = saved;
    // Takes out the one line that would set the cache attribute and leaves the rest of the file
    // valid.
    withoutCache.erase(withoutCache.find(cacheLine), cacheLine.size());
    writeText(scene, withoutCache);
    ASSERT_TRUE(host->execute("file -open \"" + scene + "\""));
    EXPECT_EQ(cachedFrames(), std::vector<int32_t>());
}

TEST_F(QuorlinSceneFile, FilesThatCannotBeReadWholeLeaveTheSceneAsItWas) {
    ASSERT_TRUE(host->createNode("zebQuorlin", "r"));
    set("StopFrame", 3);
    ASSERT_TRUE(host->setCurrentTime(2));
    ::testing::internal::CaptureStdout();
    meshTriangles();
    // The new node's failed evaluation (it has no file name) happens here, once.
    const std::string unchanged = snapshot();
    ::testing::internal::GetCapturedStdout();
    const std::string bad = folder / "bad.qscene";
    auto refused = [&](const std::string& text, const std::string& why) {
        writeText(bad, text);
        mayaapi::MessageLog::clear();
        EXPECT_FALSE(host->execute("file -open \"" + bad + "\""));
        const std::vector<std::string> lines = messages();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("// Error: file: \"" + bad + "\" ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(why), std::string::npos) << lines[0];
        EXPECT_EQ(snapshot(), unchanged);
    };

    // Cut anywhere before its last line end, the file is refused.
    const std::string magic = "//Quorlin ASCII scene";
    for (size_t length = 0; length + 1 < saved.size(); ++length) {
        SCOPED_TRACE(length);
        refused(saved.substr(0, length),
                length < magic.size() ? "is not a Quorlin scene file" : "is truncated");
    }

    const auto replaced = [this](const std::string& from, const std::string& to) {
        std::string text = saved;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const struct {
        const char* name;
        std::string text, why;
    } cases[] = {
        {"an OBJ file", stripObj(2), "is not a Quorlin scene file"},
        {"a script", "createNode zebQuorlin -n \"q\";\n// End of scene\n",
         "is not a Quorlin scene file"},
        {"another version", replaced("version 1", "version 2"), "of another version"},
        {"an unknown node type", replaced("createNode zebQuorlin", "createNode zebQuorlinX"),
         "line 4: unknown node type \"zebQuorlinX\""},
        {"an unknown attribute", replaced("\".DisplayFrame\"", "\".DisplayFrames\""),
         "line 13: node type \"zebQuorlin\" has no attribute 'DisplayFrames'"},
        {"an attribute that is not stored", replaced("\".StopFrame\"", "\".ClearCacheIn\""),
         "line 12: 'ClearCacheIn' of \"zebQuorlin\" is not stored"},
        {"a value of the wrong kind", replaced(".StopFrame\" 4;", ".StopFrame\" four;"),
         "line 12: \"four\" is not an integer"},
        {"an unknown data type", replaced("\"QuorlinCache\"", "\"QuorlinCacheX\""),
         "line 14: unknown data type \"QuorlinCacheX\""},
        {"a data type of another attribute", replaced("\"QuorlinCache\"", "\"string\""),
         "line 14: '.Obj-Cache' holds no text"},
        {"a missing ';'", replaced("\".PaddingSize\" 0;", "\".PaddingSize\" 0"),
         "line 8: '.PaddingSize' takes one value"},
        {"a last command without ';'", replaced("\"q.InTime\";", "\"q.InTime\""),
         "line 15: the command does not end with ';'"},
        {"an unknown command", replaced("connectAttr", "disconnectAttr"),
         "line 15: unknown command \"disconnectAttr\""},
        {"a connection to a value that is no time",
         replaced("\"q.InTime\"", "\"q.StartFrame\""),
         "line 15: 'q.StartFrame' is not a time input that can be connected"},
        {"a second node of the same name",
         replaced("connectAttr", "createNode zebQuorlin -n \"q\";\nconnectAttr"),
         "line 15: a second node named \"q\""},
        {"an unclosed text", replaced("walk_.obj\";", "walk_.obj;"),
         "a text has no closing quotation mark"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        refused(c.text, c.why);
    }

    // A file that is no file at all.
    mayaapi::MessageLog::clear();
    EXPECT_FALSE(host->execute("file -open \"" + folder / "absent.qscene" + "\""));
    EXPECT_EQ(messages(), std::vector<std::string>({"// Error: file: cannot read \"" +
                                                     folder / "absent.qscene" + "\" //"}));
    EXPECT_EQ(snapshot(), unchanged);
}

// Texts come back exactly as they were set, backslashes, line ends and tabs included, and so do
// fractional times in every unit: the file writes each time in the scene's unit, in full.
TEST_F(QuorlinSceneFile, TextsAndFractionalTimesComeBackExactly) {
    const std::string texts[] = {
        "C:\\seq\\walk_.obj",
        "\\\\server\\share\\walk_.obj",
        "C:\\seq\\",
        "\\n and \\t as written, not a line end",
        "line\nend\tand tab",
        "quote \" and \\\" both",
        "//not a comment; nor the end",
        "",
    };
    const std::string path = folder / "texts.qscene";
    ASSERT_TRUE(host->renameScene(path));
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        setText("Filename", text);
        ASSERT_TRUE(host->saveScene());
        setText("Filename", "other");
        ASSERT_TRUE(host->openScene(path));
        EXPECT_EQ(get("q.Filename"), text);
    }

    ASSERT_TRUE(host->createNode("zebQuorlin", "r"));
    const struct {
        const char* unit;
        double inTime, now;
    } times[] = {
        {"film", 2.75, 7.3}, {"film", 0.1, 1.0 / 3.0}, {"pal", 10.04, -0.7},
        {"ntsc", 1e-9, 12345.678901234}, {"sec", 0.1 + 0.2, 2.0 / 3.0},
    };
    for (const auto& t : times) {
        SCOPED_TRACE(std::string(t.unit) + " " + std::to_string(t.inTime));
        ASSERT_TRUE(host->setTimeUnit(t.unit));
        ASSERT_TRUE(host->setAttrTime("r.InTime", t.inTime));
        ASSERT_TRUE(host->setCurrentTime(t.now));
        ASSERT_TRUE(host->saveScene());
        ASSERT_TRUE(host->setAttrTime("r.InTime", 1));
        ASSERT_TRUE(host->setCurrentTime(1));
        ASSERT_TRUE(host->setTimeUnit("film"));
        ASSERT_TRUE(host->openScene(path));
        EXPECT_EQ(host->timeUnit(), t.unit);
        EXPECT_EQ(host->currentTime(), t.now);
        EXPECT_EQ(host->findPlug("r.InTime").asMTime().as(MTime::uiUnit()), t.inTime);
    }
}
