/*
 * Saves and reopens scenes through the host's file command, and checks the saved text, the
 * restored state and the error messages. The fixture gives each test a fresh host whose printed
 * results go to a string stream, while error messages are read from the message log. The first
 * test takes one scene through save, change, reopen and a refused reopen, so its steps build on
 * each other and on the running evaluation count. The second goes through the forms of the
 * command, starting from a scene without a name. Time unit, scene time and message log are shared
 * by the whole process, so the fixture resets them.
 */
#include <gtest/gtest.h>
#include <maya/MFnDependencyNode.h>
#include <mayaapi/MessageLog.h>
#include <mayaapi/Scene.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Host.h"
#include "TestPlatform.h"
#include "TestPluginCounter.h"

namespace {

// A host and a folder of its own for each test, removed afterwards.
class HostSceneFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = testplatform::makeFolder(testing::TempDir(), "quorlin-scene-test-");
        ASSERT_FALSE(dir.empty());
        mayaapi::MessageLog::clear();
        // Capturing keeps the expected error text out of the test output. Only one capture of
        // stderr can be active at a time, so TearDown has to end it before the next test starts
        // another.
        testing::internal::CaptureStderr();
        host = std::make_unique<quorlin::Host>(out);
    }
    void TearDown() override {
        // The host goes first, while stderr is still captured, so that whatever its end prints is
        // swallowed too.
        host.reset();
        testing::internal::GetCapturedStderr();
        // Unit and time are static state that outlives the host. A test that ends in pal at frame
        // 8 would otherwise hand both on to the next one.
        MTime::setUIUnit(MTime::kFilm);
        mayaapi::Scene::setCurrentTime(MTime(1.0, MTime::kFilm));
        std::error_code ignored;
        // With an error code, a folder that cannot be removed does not throw out of TearDown.
        if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
    }
    // EXPECT is needed here because ASSERT can only return from a void function. A failed read is
    // therefore recorded and the test goes on.
    std::string get(const std::string& plug) {
        std::string text;
        EXPECT_TRUE(host->getAttr(plug, &text)) << plug;
        return text;
    }
    // Binary mode keeps line ends as they are in the file, since the tests compare them exactly. A
    // file that cannot be opened gives an empty string.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string dir;
    // Declared before the host, which writes to it, so that it is destroyed after the host.
    std::ostringstream out;
    std::unique_ptr<quorlin::Host> host;
};

}  // namespace

TEST_F(HostSceneFile, DataValuesAreWrittenAndReadBackByTheirType) {
    ASSERT_TRUE(host->loadPlugin(TEST_PLUGIN));
    const std::string label = "say \"hi\"\tthere";
    ASSERT_TRUE(host->execute(
        "createNode testStrip -n strip; setAttr strip.Count 4;"
        "setAttr strip.Label -type \"string\" \"say \\\"hi\\\"\\tthere\";"
        "connectAttr time1.outTime strip.InTime; currentUnit -time pal;"
        "currentTime 2; getAttr strip.Mesh; currentTime 3; getAttr strip.Mesh;"
        "currentTime 7; getAttr strip.Mesh"));
    mayaapi::MessageLog::clear();
    // Mesh was read at times 2, 3 and 7, and each change of time made it dirty again, which gives
    // three evaluations.
    ASSERT_EQ(counterOf("strip"), 3);
    const std::string scene = dir + "/strip.qscene";
    ASSERT_TRUE(host->execute("file -rename \"" + scene + "\"; file -save"));
    const std::string saved = read(scene);
    for (const char* line :
         {"\tsetAttr \".Counter\" -type \"TestCounter\" 3;\n",
          "\tsetAttr \".Label\" -type \"string\" \"say \\\"hi\\\"\\tthere\";\n",
          "currentUnit -t pal;\ncurrentTime 7;\n", "createNode testStrip -n \"strip\";\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << "in\n" << saved;
    // The plug-in marks Mesh as not storable, so the file holds only what is needed to compute it
    // again.
    EXPECT_EQ(saved.find(".Mesh"), std::string::npos);

    // Everything changes after the save.
    ASSERT_TRUE(host->execute(
        "setAttr strip.Count 9; setAttr strip.Label -type \"string\" other; getAttr strip.Mesh;"
        "currentUnit -time film; currentTime 1; createNode testStrip -n extra"));
    // Reading Mesh with the new Count is the fourth evaluation, so the 3 expected after reopening
    // can only come from the file.
    ASSERT_EQ(counterOf("strip"), 4);

    ASSERT_TRUE(host->execute("file -open \"" + scene + "\""));
    // The log was last cleared before the save, so this covers the save, the changes and the
    // reopening.
    EXPECT_TRUE(mayaapi::MessageLog::lines().empty());
    // The counter comes from readASCII: post-construction alone would give 0.
    EXPECT_EQ(counterOf("strip"), 3);
    EXPECT_EQ(get("strip.Count"), "4");
    EXPECT_EQ(get("strip.Label"), label);
    // The node named extra, created after the save, is gone: opening replaces the scene and does
    // not merge into it.
    EXPECT_EQ(mayaapi::Scene::nodeCount(), 1u);
    EXPECT_EQ(host->timeUnit(), "pal");
    EXPECT_EQ(host->currentTime(), 7);
    // The reopened node evaluates again and follows the scene time.
    ASSERT_TRUE(host->setCurrentTime(8));
    EXPECT_EQ(get("strip.Mesh"),
              "mesh: 6 vertices, 4 triangles, 6 UVs, bounding box (0, 0, 8) to (2, 1, 8)");
    EXPECT_EQ(counterOf("strip"), 4);

    // Words that the data type cannot read refuse the whole file.
    const MPxNode* node = MFnDependencyNode(mayaapi::Scene::findNode("strip")).userNode();
    std::string broken = saved;
    // The 15 characters replaced are the type name, its closing quote, a space, the 3 and the
    // semicolon. The result carries two words, which TestCounter::readASCII refuses because it
    // takes exactly one.
    broken.replace(broken.find("TestCounter\" 3;"), 15, "TestCounter\" 3 4;");
    std::ofstream(scene, std::ios::binary) << broken;
    mayaapi::MessageLog::clear();
    EXPECT_FALSE(host->execute("file -open \"" + scene + "\""));
    const std::vector<std::string> expected = {
        "// Error: file: \"" + scene +
        "\" line 9: data type \"TestCounter\" could not read the value of '.Counter' //"};
    EXPECT_EQ(mayaapi::MessageLog::lines(), expected);
    EXPECT_EQ(MFnDependencyNode(mayaapi::Scene::findNode("strip")).userNode(), node);
    // Count 4 and time 8 are the values from before the refused open. The file holds 3 and 7, so
    // nothing of it was applied.
    EXPECT_EQ(counterOf("strip"), 4);
    EXPECT_EQ(host->currentTime(), 8);
}

TEST_F(HostSceneFile, TheFileCommandTakesRenameSaveAndOpen) {
    const struct {
        std::string command, error;
    } refused[] = {
        {"file -save", "the scene has no name yet: give it one with file -rename PATH"},
        {"file", "give -rename PATH, -save or -open PATH"},
        {"file -rename", "flag '-rename' needs a file name"},
        {"file -open -f", "flag '-open' needs a file name"},
        {"file -new", "Invalid flag '-new'"},
        {"file -rename a.qscene -save", "give only one of -rename, -save and -open"},
        {"file -f -save", "-force goes with -open"},
        {"file a.qscene", "unexpected argument 'a.qscene'"},
        {"file -open \"" + dir + "/absent.qscene\"", "cannot read \"" + dir + "/absent.qscene\""},
    };
    // The log is cleared for each command, so the comparison also proves that a refusal gives
    // exactly one message.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.command);
        mayaapi::MessageLog::clear();
        EXPECT_FALSE(host->execute(c.command));
        EXPECT_EQ(mayaapi::MessageLog::lines(),
                  std::vector<std::string>({"// Error: file: " + c.error + " //"}));
    }
    EXPECT_EQ(out.str(), "");
    // The refused line that combined -rename with -save must not have set the name on its way to
    // the error.
    EXPECT_EQ(host->sceneName(), "");
    // A name that cannot be written to.
    ASSERT_TRUE(host->renameScene(dir));
    mayaapi::MessageLog::clear();
    EXPECT_FALSE(host->saveScene());
    EXPECT_EQ(mayaapi::MessageLog::lines(),
              std::vector<std::string>({"// Error: file: cannot write \"" + dir + "\" //"}));

    const std::string scene = dir + "/a.qscene";
    ASSERT_TRUE(host->execute("file -rename \"" + scene + "\"; file -save; file -f -open \"" +
                              scene + "\"; file -force -open \"" + scene + "\""));
    // Rename, save and both spellings of the forced open each print the scene's path, hence four
    // equal lines.
    EXPECT_EQ(out.str(), "// Result: " + scene + " //\n// Result: " + scene + " //\n// Result: " +
                             scene + " //\n// Result: " + scene + " //\n");
    // A relative path is looked for beside the script, as source does.
    const std::string script = dir + "/open.mel";
    std::ofstream(script) << "file -open \"a.qscene\"\n";
    // The name is changed first, so that finding the old one again proves that the open in the
    // script took place.
    ASSERT_TRUE(host->execute("file -rename other.qscene"));
    ASSERT_TRUE(host->source(script));
    EXPECT_EQ(host->sceneName(), scene);
}
