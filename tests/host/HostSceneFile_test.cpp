#include <gtest/gtest.h>
#include <maya/MFnDependencyNode.h>
#include <mayaapi/MessageLog.h>
#include <mayaapi/Scene.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Host.h"
#include "TestPlatform.h"
#include "TestPluginCounter.h"

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#endif

namespace {

// A host and a folder of its own for each test, removed afterwards.
class HostSceneFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = testplatform::makeFolder(testing::TempDir(), "quorlin-scene-test-");
        ASSERT_FALSE(dir.empty());
        mayaapi::MessageLog::clear();
        testing::internal::CaptureStderr();
        host = std::make_unique<quorlin::Host>(out);
    }
    void TearDown() override {
        host.reset();
        testing::internal::GetCapturedStderr();
        MTime::setUIUnit(MTime::kFilm);
        mayaapi::Scene::setCurrentTime(MTime(1.0, MTime::kFilm));
        std::error_code ignored;
        if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
    }
    std::string get(const std::string& plug) {
        std::string text;
        EXPECT_TRUE(host->getAttr(plug, &text)) << plug;
        return text;
    }
    // A scene file of one strip (Count 4, Label "walk", its time connected), time 5 in film.
    static std::string stripScene() {
        return "//Quorlin ASCII scene version 1\n"
               "currentUnit -t film;\n"
               "currentTime 5;\n"
               "createNode testStrip -n \"strip\";\n"
               "\tsetAttr \".Count\" 4;\n"
               "\tsetAttr \".Label\" -type \"string\" \"walk\";\n"
               "\tsetAttr \".Counter\" -type \"TestCounter\" 2;\n"
               "connectAttr \"time1.outTime\" \"strip.InTime\";\n"
               "// End of scene\n";
    }
    // text with its first `from` replaced by `to`.
    static std::string replaced(std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    }
    // Opens text as a scene file; the messages it gave, empty when it was taken.
    std::vector<std::string> open(const std::string& text) {
        const std::string path = dir + "/open.qscene";
        testplatform::writeFile(path, text);
        mayaapi::MessageLog::clear();
        const bool opened = host->openScene(path);
        std::vector<std::string> lines = mayaapi::MessageLog::lines();
        EXPECT_EQ(opened, lines.empty());
        return lines;
    }
    // What a refused open must leave: time, unit, and each node with its object and values.
    std::string snapshot() {
        std::ostringstream s;
        s << host->currentTime() << " " << host->timeUnit() << ", "
          << mayaapi::Scene::nodeCount() << " nodes:";
        for (const char* name : {"strip", "a", "b", "other"}) {
            MObject node = mayaapi::Scene::findNode(name);
            if (node.isNull()) continue;
            s << " " << name << "@" << MFnDependencyNode(node).userNode() << " count "
              << get(std::string(name) + ".Count") << " label "
              << get(std::string(name) + ".Label") << " counter " << counterOf(name);
        }
        return s.str();
    }
    std::string dir;
    std::ostringstream out;
    std::unique_ptr<quorlin::Host> host;
};

#ifdef __linux__
// A file system of `bytes` mounted on folder while it lives, in a mount namespace of this
// process's own so that nothing outside sees it. Needs the right to mount (root); why() says what
// was missing when mounted() is false.
class SmallFileSystem {
  public:
    SmallFileSystem(const std::string& folder, size_t bytes) {
        if (unshare(CLONE_NEWNS) != 0) {
            why_ = std::string("no mount namespace of its own (") + std::strerror(errno) + ")";
            return;
        }
        // The type is ignored here, but given: checkers read it as a text.
        if (mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) != 0) {
            why_ = std::string("mounts cannot be made private (") + std::strerror(errno) + ")";
            return;
        }
        const std::string options = "size=" + std::to_string(bytes);
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why_ = std::string("no tmpfs can be mounted (") + std::strerror(errno) + ")";
            return;
        }
        folder_ = folder;
    }
    ~SmallFileSystem() {
        if (!folder_.empty()) umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool mounted() const { return !folder_.empty(); }
    const std::string& why() const { return why_; }

  private:
    std::string folder_, why_;
};
#endif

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
    ASSERT_EQ(counterOf("strip"), 3);
    const std::string scene = dir + "/strip.qscene";
    ASSERT_TRUE(host->execute("file -rename \"" + scene + "\"; file -save"));
    const std::string saved = testplatform::readFile(scene);
    for (const char* line :
         {"\tsetAttr \".Counter\" -type \"TestCounter\" 3;\n",
          "\tsetAttr \".Label\" -type \"string\" \"say \\\"hi\\\"\\tthere\";\n",
          "currentUnit -t pal;\ncurrentTime 7;\n", "createNode testStrip -n \"strip\";\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << "in\n" << saved;
    EXPECT_EQ(saved.find(".Mesh"), std::string::npos);

    // Everything changes after the save.
    ASSERT_TRUE(host->execute(
        "setAttr strip.Count 9; setAttr strip.Label -type \"string\" other; getAttr strip.Mesh;"
        "currentUnit -time film; currentTime 1; createNode testStrip -n extra"));
    ASSERT_EQ(counterOf("strip"), 4);

    ASSERT_TRUE(host->execute("file -open \"" + scene + "\""));
    EXPECT_TRUE(mayaapi::MessageLog::lines().empty());
    // The counter comes from readASCII: post-construction alone would give 0.
    EXPECT_EQ(counterOf("strip"), 3);
    EXPECT_EQ(get("strip.Count"), "4");
    EXPECT_EQ(get("strip.Label"), label);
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
    broken.replace(broken.find("TestCounter\" 3;"), 15, "TestCounter\" 3 4;");
    std::ofstream(scene, std::ios::binary) << broken;
    mayaapi::MessageLog::clear();
    EXPECT_FALSE(host->execute("file -open \"" + scene + "\""));
    const std::vector<std::string> expected = {
        "// Error: file: \"" + scene +
        "\" line 9: data type \"TestCounter\" could not read the value of '.Counter' //"};
    EXPECT_EQ(mayaapi::MessageLog::lines(), expected);
    EXPECT_EQ(MFnDependencyNode(mayaapi::Scene::findNode("strip")).userNode(), node);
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
    for (const auto& c : refused) {
        SCOPED_TRACE(c.command);
        mayaapi::MessageLog::clear();
        EXPECT_FALSE(host->execute(c.command));
        EXPECT_EQ(mayaapi::MessageLog::lines(),
                  std::vector<std::string>({"// Error: file: " + c.error + " //"}));
    }
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(host->sceneName(), "");
    // A name that cannot be written to: a folder holds it. The system says why, and nothing is
    // left beside it.
    const std::string folder = dir + "/folder.qscene";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    ASSERT_TRUE(host->renameScene(folder));
    mayaapi::MessageLog::clear();
    EXPECT_FALSE(host->saveScene());
    ASSERT_EQ(mayaapi::MessageLog::lines().size(), 1u);
    const std::string refusal = mayaapi::MessageLog::lines()[0];
    EXPECT_EQ(refusal.rfind("// Error: file: cannot write \"" + folder + "\": ", 0), 0u) << refusal;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);

    const std::string scene = dir + "/a.qscene";
    ASSERT_TRUE(host->execute("file -rename \"" + scene + "\"; file -save; file -f -open \"" +
                              scene + "\"; file -force -open \"" + scene + "\""));
    EXPECT_EQ(out.str(), "// Result: " + scene + " //\n// Result: " + scene + " //\n// Result: " +
                             scene + " //\n// Result: " + scene + " //\n");
    // A relative path is looked for beside the script, as source does.
    const std::string script = dir + "/open.mel";
    std::ofstream(script) << "file -open \"a.qscene\"\n";
    ASSERT_TRUE(host->execute("file -rename other.qscene"));
    ASSERT_TRUE(host->source(script));
    EXPECT_EQ(host->sceneName(), scene);
}

// A scene named by a relative path is saved beside the script that names it, even when no file
// of that name is there yet, and the result line says where: a full path. Without a script the
// name is taken from the working directory, in full too.
TEST_F(HostSceneFile, ARelativeSceneNameGoesBesideTheScriptAndIsShownInFull) {
    ASSERT_TRUE(std::filesystem::create_directory(dir + "/sub"));
    testplatform::writeFile(dir + "/sub/save.mel", "file -rename \"new.qscene\";\nfile -save;\n");
    const std::filesystem::path saved = dir + "/sub/new.qscene";

    ASSERT_TRUE(host->source(dir + "/sub/save.mel"));
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(out.str(), "// Result: " + dir + "/sub/new.qscene //\n// Result: " + dir +
                             "/sub/new.qscene //\n");

    // The same script given by a relative path, and a name given with no script running.
    std::filesystem::remove(saved);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const bool sourced = static_cast<bool>(host->source("sub/save.mel"));
    const std::string beside = host->sceneName();
    const bool renamed = static_cast<bool>(host->execute("file -rename plain.qscene"));
    const std::string plain = host->sceneName();
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(before);
    ASSERT_TRUE(sourced);
    ASSERT_TRUE(renamed);
    EXPECT_TRUE(std::filesystem::path(beside).is_absolute()) << beside;
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_TRUE(std::filesystem::equivalent(beside, saved)) << beside;
    EXPECT_TRUE(std::filesystem::path(plain).is_absolute()) << plain;
    EXPECT_EQ(std::filesystem::path(plain).lexically_normal(),
              (here / "plain.qscene").lexically_normal());
}

// The save is written whole beside the old file and only then put in its place: a disk that fills
// part way leaves the previous scene as it was, byte for byte, and no half-written file.
TEST_F(HostSceneFile, ASaveThatRunsOutOfSpaceLeavesThePreviousFile) {
#ifndef __linux__
    GTEST_SKIP() << "a small file system of the test's own is mounted on Linux only";
#else
    const std::string disk = dir + "/disk";
    ASSERT_TRUE(std::filesystem::create_directory(disk));
    SmallFileSystem small(disk, 64 * 1024);
    if (!small.mounted()) GTEST_SKIP() << "no small file system to fill: " << small.why();

    ASSERT_TRUE(host->loadPlugin(TEST_PLUGIN));
    const std::string scene = disk + "/strip.qscene";
    ASSERT_TRUE(host->execute("createNode testStrip -n strip; setAttr strip.Count 3;"
                              "file -rename \"" + scene + "\"; file -save"));
    const std::string old = testplatform::readFile(scene);
    ASSERT_NE(old.find("\tsetAttr \".Count\" 3;\n"), std::string::npos) << old;

    // Everything but one page of the disk is taken.
    const std::string filler = disk + "/filler";
    {
        std::ofstream fill(filler, std::ios::binary);
        const std::string page(4096, 'f');
        for (int i = 0; i < 64 && fill; ++i) fill.write(page.data(), page.size()) && fill.flush();
    }
    const auto filled = std::filesystem::file_size(filler);
    ASSERT_LT(filled, 64u * 1024u);
    std::filesystem::resize_file(filler, filled - 4096);

    // The new scene is longer than that page.
    ASSERT_TRUE(host->execute("setAttr strip.Count 9; setAttr strip.Label -type \"string\" \"" +
                              std::string(20000, 'x') + "\""));
    mayaapi::MessageLog::clear();
    EXPECT_FALSE(host->saveScene());
    EXPECT_EQ(mayaapi::MessageLog::lines(),
              std::vector<std::string>({"// Error: file: cannot write \"" + scene + "\": " +
                                        std::strerror(ENOSPC) + " //"}));
    EXPECT_EQ(testplatform::readFile(scene), old);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(disk))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, std::vector<std::string>({"filler", "strip.qscene"}));

    // With room again the new scene is saved and reads back.
    std::filesystem::remove(filler);
    ASSERT_TRUE(host->saveScene());
    ASSERT_TRUE(host->execute("setAttr strip.Count 1; file -open \"" + scene + "\""));
    EXPECT_EQ(get("strip.Count"), "9");
    EXPECT_EQ(get("strip.Label"), std::string(20000, 'x'));
#endif
}

TEST_F(HostSceneFile, EmptyStatementsAreSkipped) {
    ASSERT_TRUE(host->loadPlugin(TEST_PLUGIN));
    const std::string scene = stripScene();
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"two ';' after a value", replaced(scene, "\".Count\" 4;", "\".Count\" 40;;")},
        {"a line of ';' alone", replaced(scene, "\".Count\" 4;\n", "\".Count\" 40;\n;\n")},
        {"';' first and last", replaced(replaced(scene, "version 1\n", "version 1\n;\n"),
                                        "\".Count\" 4;", "\".Count\" 40; ; ;")},
        {"';' after a comment line", replaced(scene, "\".Count\" 4;\n",
                                              "\".Count\" 40;\n// a note\n  ;  \n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(open(c.text), std::vector<std::string>());
        EXPECT_EQ(get("strip.Count"), "40");
        EXPECT_EQ(get("strip.Label"), "walk");
        EXPECT_EQ(counterOf("strip"), 2);
        // A statement that is empty still does not end the one before it.
        const std::vector<std::string> refused = open(replaced(c.text, "-type \"string\" \"walk\"",
                                                               "-type \"string\" ; \"walk\""));
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_NE(refused[0].find(": '.Label' takes one text"), std::string::npos)
            << refused[0];
    }
}

// Files that went through an editor or another system: CR LF line ends, no line end after the
// last line, blank lines after it. A file that is really cut short is still refused.
TEST_F(HostSceneFile, LineEndsOfOtherSystemsAreTakenAndCutFilesRefused) {
    ASSERT_TRUE(host->loadPlugin(TEST_PLUGIN));
    std::string crlf;
    for (char c : stripScene()) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string scene = stripScene();
    const std::string noEnd = scene.substr(0, scene.size() - 1);
    const struct {
        const char* name;
        std::string text;
    } taken[] = {
        {"CR LF", crlf},
        {"CR LF without the last line end", crlf.substr(0, crlf.size() - 2)},
        {"CR LF and a blank line", crlf + "\r\n"},
        {"no last line end", noEnd},
        {"a blank line after", scene + "\n"},
        {"blank lines with spaces and tabs", scene + "  \n\t\n\n"},
        {"spaces after the last line", noEnd + "   "},
    };
    ASSERT_TRUE(host->execute("createNode testStrip -n strip"));
    for (const auto& c : taken) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(host->execute("setAttr strip.Count 1"));
        EXPECT_EQ(open(c.text), std::vector<std::string>());
        EXPECT_EQ(get("strip.Count"), "4");
        EXPECT_EQ(get("strip.Label"), "walk");
        EXPECT_EQ(host->currentTime(), 5);
    }

    const std::string truncated = "is truncated: it does not end with the line \"// End of scene\"";
    const struct {
        const char* name;
        std::string text;
    } refused[] = {
        {"cut in the last line", scene.substr(0, scene.size() - 4)},
        {"cut in the last line, CR LF", crlf.substr(0, crlf.size() - 5)},
        {"cut before the last line, with blank lines",
         scene.substr(0, scene.find("// End")) + "\n\n"},
        {"a command after the last line", scene + "setAttr \".Count\" 7;\n"},
        {"the last line after a command on its line",
         replaced(scene, "\"strip.InTime\";\n", "\"strip.InTime\"; ")},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = open(c.text);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(truncated), std::string::npos) << lines[0];
    }
}

// Values that do not fit their attribute are refused, never wrapped or made infinite, whether a
// script sets them or a scene file holds them; a save never writes a time that open refuses.
TEST_F(HostSceneFile, ValuesThatDoNotFitAreRefusedInScriptsAndSceneFiles) {
    ASSERT_TRUE(host->loadPlugin(TEST_PLUGIN));
    ASSERT_TRUE(host->execute("createNode testStrip -n strip; setAttr strip.Count 3;"
                              "setAttr strip.InTime 2"));
    const struct {
        const char* command;
        std::string error;
    } scripts[] = {
        {"setAttr strip.Count 2147483648", "setAttr: \"2147483648\" is not an integer"},
        {"setAttr strip.Count -2147483649", "setAttr: \"-2147483649\" is not an integer"},
        {"setAttr strip.Count 4294967299", "setAttr: \"4294967299\" is not an integer"},
        {"setAttr strip.InTime 1e306", "setAttr: the time 1e+306 is too large for the time units"},
        {"setAttr strip.InTime 1e999", "setAttr: \"1e999\" is not a time"},
        {"setAttr strip.InTime nan", "setAttr: \"nan\" is not a time"},
        {"currentTime 1e306", "currentTime: the time 1e+306 is too large for the time units"},
        {"currentTime inf", "currentTime: \"inf\" is not a time"},
        {"setAttr strip.Label -type \"string\" \"a\" \"b\"",
         "setAttr: one value is required for strip.Label"},
    };
    for (const auto& c : scripts) {
        SCOPED_TRACE(c.command);
        mayaapi::MessageLog::clear();
        EXPECT_FALSE(host->execute(c.command));
        EXPECT_EQ(mayaapi::MessageLog::lines(),
                  std::vector<std::string>({"// Error: " + c.error + " //"}));
    }
    // A time in sec is larger in ticks: this one fits film but not sec.
    mayaapi::MessageLog::clear();
    EXPECT_FALSE(host->execute("currentUnit -time sec; setAttr strip.InTime 1e305"));
    EXPECT_EQ(mayaapi::MessageLog::lines(),
              std::vector<std::string>(
                  {"// Error: setAttr: the time 1e+305 is too large for the time units //"}));
    ASSERT_TRUE(host->execute("currentUnit -time film"));
    EXPECT_EQ(get("strip.Count"), "3");
    EXPECT_EQ(get("strip.InTime"), "2");
    EXPECT_EQ(host->currentTime(), 1);
    // The limits themselves are taken.
    ASSERT_TRUE(host->execute("setAttr strip.Count -2147483648"));
    EXPECT_EQ(get("strip.Count"), "-2147483648");
    ASSERT_TRUE(host->execute("setAttr strip.Count 2147483647"));
    EXPECT_EQ(get("strip.Count"), "2147483647");

    // The largest time taken in film is written in sec and read back, in every unit.
    const std::string scene = dir + "/strip.qscene";
    ASSERT_TRUE(host->execute("setAttr strip.InTime 7e305; currentUnit -time sec; file -rename \"" +
                              scene + "\"; file -save; setAttr strip.InTime 1; file -open \"" +
                              scene + "\"; currentUnit -time film"));
    EXPECT_EQ(get("strip.InTime"), "7e+305");
    EXPECT_EQ(get("strip.Count"), "2147483647");

    // A time that a plug-in set past what the units hold is not written: the save is refused and
    // the file before it stays.
    const std::string before = testplatform::readFile(scene);
    ASSERT_TRUE(host->findPlug("strip.InTime").setMTime(MTime(1e306, MTime::kFilm)));
    mayaapi::MessageLog::clear();
    EXPECT_FALSE(host->saveScene());
    EXPECT_EQ(mayaapi::MessageLog::lines(),
              std::vector<std::string>({"// Error: file: the time of 'strip.InTime' (1e+306 film) "
                                        "cannot be written: it is too large for the time units //"}));
    EXPECT_EQ(testplatform::readFile(scene), before);

    // In scene files.
    ASSERT_TRUE(host->execute("setAttr strip.InTime 2; setAttr strip.Count 3; currentTime 1"));
    const std::string unchanged = snapshot();
    const std::string file = stripScene();
    const struct {
        const char* name;
        std::string text, why;
    } files[] = {
        {"an integer past 32 bits", replaced(file, ".Count\" 4;", ".Count\" 2147483648;"),
         "line 5: \"2147483648\" is not an integer"},
        {"an integer below 32 bits", replaced(file, ".Count\" 4;", ".Count\" -2147483649;"),
         "line 5: \"-2147483649\" is not an integer"},
        {"an integer that would wrap to 3", replaced(file, ".Count\" 4;", ".Count\" 4294967299;"),
         "line 5: \"4294967299\" is not an integer"},
        {"a time of nan", replaced(file, ".Count\" 4;", ".InTime\" nan;"),
         "line 5: \"nan\" is not a time"},
        {"a time of inf", replaced(file, ".Count\" 4;", ".InTime\" inf;"),
         "line 5: \"inf\" is not a time"},
        {"a time of -inf", replaced(file, ".Count\" 4;", ".InTime\" -inf;"),
         "line 5: \"-inf\" is not a time"},
        {"a time of 1e999", replaced(file, ".Count\" 4;", ".InTime\" 1e999;"),
         "line 5: \"1e999\" is not a time"},
        {"a time that no unit holds", replaced(file, ".Count\" 4;", ".InTime\" 1e306;"),
         "line 5: \"1e306\" is a time too large for the time units"},
        {"a time that sec does not hold", replaced(replaced(file, "-t film", "-t sec"),
                                                   ".Count\" 4;", ".InTime\" 1e305;"),
         "line 5: \"1e305\" is a time too large for the time units"},
        {"a scene time of nan", replaced(file, "currentTime 5;", "currentTime nan;"),
         "line 3: currentTime takes one time"},
        {"a scene time of 1e999", replaced(file, "currentTime 5;", "currentTime 1e999;"),
         "line 3: currentTime takes one time"},
        {"a scene time that no unit holds", replaced(file, "currentTime 5;", "currentTime 1e306;"),
         "line 3: \"1e306\" is a time too large for the time units"},
        {"words after the text", replaced(file, "\"walk\";", "\"walk\" more;"),
         "line 6: '.Label' takes one text"},
        {"a second text", replaced(file, "\"walk\";", "\"walk\" \"run\";"),
         "line 6: '.Label' takes one text"},
        {"a node named time1", replaced(file, "-n \"strip\"", "-n \"time1\""),
         "line 4: \"time1\" is the scene time's node"},
    };
    for (const auto& c : files) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = open(c.text);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
        EXPECT_EQ(snapshot(), unchanged);
    }
    EXPECT_EQ(open(replaced(file, ".Count\" 4;", ".Count\" -2147483648;")),
              std::vector<std::string>());
    EXPECT_EQ(get("strip.Count"), "-2147483648");
}

// An open refused at any step, the making of the nodes included, leaves the time unit, the time
// and the nodes (the same objects, with their values) as they were.
TEST_F(HostSceneFile, AnOpenRefusedAtAnyStepLeavesTheSceneAsItWas) {
    ASSERT_TRUE(host->loadPlugin(TEST_PLUGIN));
    ASSERT_TRUE(host->execute("createNode testStrip -n strip; setAttr strip.Count 3;"
                              "setAttr strip.Label -type \"string\" before; getAttr strip.Mesh;"
                              "createNode testStrip -n other; currentUnit -time pal; "
                              "currentTime 7"));
    const std::string unchanged = snapshot();
    // Two nodes, another unit and time: everything differs from the scene above.
    const std::string file = "//Quorlin ASCII scene version 1\n"
                             "currentUnit -t sec;\n"
                             "currentTime 99;\n"
                             "createNode testStrip -n \"a\";\n"
                             "\tsetAttr \".Count\" 11;\n"
                             "createNode testStrip -n \"b\";\n"
                             "\tsetAttr \".Count\" 12;\n"
                             "\tsetAttr \".Counter\" -type \"TestCounter\" 5;\n"
                             "connectAttr \"time1.outTime\" \"b.InTime\";\n"
                             "// End of scene\n";
    const struct {
        const char* name;
        std::string text, why;
        int made;  // nodes the creator makes before it refuses; -1 for no limit
    } cases[] = {
        {"the header", replaced(file, "version 1", "version 9"), "of another version", -1},
        {"the unit", replaced(file, "-t sec", "-t hours"),
         "line 2: currentUnit takes -t and one of film, pal, ntsc or sec", -1},
        {"the time", replaced(file, "currentTime 99", "currentTime soon"),
         "line 3: currentTime takes one time", -1},
        {"the second node's type", replaced(file, "testStrip -n \"b\"", "testStripe -n \"b\""),
         "line 6: unknown node type \"testStripe\"", -1},
        {"the last value", replaced(file, "\"TestCounter\" 5", "\"TestCounter\" five"),
         "line 8: data type \"TestCounter\" could not read the value of '.Counter'", -1},
        {"the connection", replaced(file, "\"b.InTime\"", "\"c.InTime\""),
         "line 9: no attribute 'c.InTime' to connect", -1},
        {"the end", file.substr(0, file.size() - 3), "is truncated", -1},
        {"making the first node", file, "names a \"testStrip\" node, whose creator made none", 0},
        {"making the second node", file, "names a \"testStrip\" node, whose creator made none", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(limitStripCreation(c.made));
        const std::vector<std::string> lines = open(c.text);
        ASSERT_TRUE(limitStripCreation(-1));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
        EXPECT_EQ(snapshot(), unchanged);
    }
    // The file itself opens, and replaces all of it.
    EXPECT_EQ(open(file), std::vector<std::string>());
    EXPECT_EQ(host->timeUnit(), "sec");
    EXPECT_EQ(host->currentTime(), 99);
    EXPECT_EQ(mayaapi::Scene::nodeCount(), 2u);
    EXPECT_EQ(get("a.Count"), "11");
    EXPECT_EQ(counterOf("b"), 5);
}

// Every spelling that scripts and scene files document is taken: booleans yes, true, on and 1
// (no, false, off and 0), the four time units, and -t as well as -time.
TEST_F(HostSceneFile, EverySpellingOfBooleansAndUnitsIsTaken) {
    ASSERT_TRUE(host->loadPlugin(TEST_PLUGIN));
    ASSERT_TRUE(host->execute("createNode testStrip -n strip"));
    const struct {
        const char* word;
        const char* shown;
    } booleans[] = {{"yes", "1"}, {"true", "1"}, {"on", "1"},    {"1", "1"},
                    {"no", "0"},  {"false", "0"}, {"off", "0"}, {"0", "0"}};
    const std::string file = stripScene();
    for (const auto& b : booleans) {
        SCOPED_TRACE(b.word);
        const std::string other = std::string(b.shown) == "1" ? "0" : "1";
        ASSERT_TRUE(host->execute("setAttr strip.Enable " + other));
        EXPECT_TRUE(host->execute(std::string("setAttr strip.Enable ") + b.word));
        EXPECT_EQ(get("strip.Enable"), b.shown);
        EXPECT_EQ(open(replaced(file, ".Count\" 4;", std::string(".Enable\" ") + b.word + ";")),
                  std::vector<std::string>());
        EXPECT_EQ(get("strip.Enable"), b.shown);
    }
    for (const char* refused : {"On", "YES", "2x", "y"}) {
        SCOPED_TRACE(refused);
        mayaapi::MessageLog::clear();
        EXPECT_FALSE(host->execute(std::string("setAttr strip.Enable ") + refused));
        EXPECT_EQ(open(replaced(file, ".Count\" 4;", std::string(".Enable\" ") + refused + ";"))
                      .size(),
                  1u);
    }
    for (const char* unit : {"film", "pal", "ntsc", "sec"})
        for (const char* flag : {"-t", "-time"}) {
            SCOPED_TRACE(std::string(flag) + " " + unit);
            ASSERT_TRUE(host->execute("currentUnit -time film"));
            EXPECT_TRUE(host->execute(std::string("currentUnit ") + flag + " " + unit));
            EXPECT_EQ(host->timeUnit(), unit);
            ASSERT_TRUE(host->execute("currentUnit -time film"));
            EXPECT_EQ(open(replaced(file, "currentUnit -t film",
                                    std::string("currentUnit ") + flag + " " + unit)),
                      std::vector<std::string>());
            EXPECT_EQ(host->timeUnit(), unit);
            EXPECT_EQ(host->currentTime(), 5);
        }
}
