/*
 * Drives a quorlin::Host through plug-in loading, node creation, attribute access and time
 * changes, and checks what it returns, prints and logs. The tests before the last work in process:
 * a Host created in the test body loads the library named by TEST_PLUGIN, and results are read
 * back through the host, the scene, the registry and the message log. The log, the time unit and
 * the scene time are static state shared between tests, so the fixture resets them around each
 * test. The last test runs HOST_PROGRAM as a separate process, because it depends on a working
 * directory and a library search path.
 */
#include "Host.h"

#include <gtest/gtest.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnPlugin.h>
#include <mayaapi/MessageLog.h>
#include <mayaapi/PluginRegistry.h>
#include <mayaapi/Scene.h>

#include <mayaapi/ValueText.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "TestPlatform.h"
#include "TestPluginCounter.h"

namespace {

// Matches a substring in a line logged since the last clear, so an old message can satisfy a later
// check. Clear the log first where the same text could already be there.
bool logHas(const std::string& text) {
    for (const std::string& line : mayaapi::MessageLog::lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// The stream is a fixture member, so it outlives a Host declared in the test body, which holds on
// to it for its output.
class HostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mayaapi::MessageLog::clear();
        // GoogleTest allows one stderr capture at a time, so TearDown must end this one, even
        // though it discards the text.
        testing::internal::CaptureStderr();
    }
    void TearDown() override {
        testing::internal::GetCapturedStderr();
        MTime::setUIUnit(MTime::kFilm);
        mayaapi::Scene::setCurrentTime(MTime(1.0, MTime::kFilm));
    }
    // Uses EXPECT rather than ASSERT, so a failed read is reported with the plug's name and the
    // test goes on. Reading a dirty output is also what makes the plug-in compute, so some callers
    // ignore the text.
    std::string get(quorlin::Host& host, const std::string& plug) {
        std::string text;
        EXPECT_TRUE(host.getAttr(plug, &text)) << plug;
        return text;
    }
    std::ostringstream out;
};

}  // namespace

// The inner scope ends the host's life before the last checks, so that they see what its
// destructor leaves behind.
TEST_F(HostTest, LoadingRegistersTheTypesAndRunsTheLoadCommands) {
    {
        quorlin::Host host(out);
        ASSERT_TRUE(host.loadPlugin(TEST_PLUGIN));
        EXPECT_TRUE(host.isPluginLoaded("quorlin_test_plugin"));
        EXPECT_TRUE(mayaapi::PluginRegistry::isNodeTypeRegistered("testStrip"));
        EXPECT_TRUE(mayaapi::PluginRegistry::isDataTypeRegistered("TestCounter"));
        MFnPlugin identity(mayaapi::PluginRegistry::find("quorlin_test_plugin"));
        EXPECT_EQ(std::string(identity.vendor().asChar()), "Quorlin Tests");
        EXPECT_EQ(std::string(identity.version().asChar()), "0.1");

        // The missing menu script and procedure are reported; the load still succeeds and does not
        // count as a failed command.
        const std::vector<std::string> expected = {
            "// Error: Cannot find file \"quorlin_test_menu.mel\" for source statement. //",
            "// Error: Cannot find procedure \"quorlinTestInitMenu\". //"};
        // Comparing the whole log also catches extra lines and a changed order: initializePlugin
        // sources the script first and calls the procedure second, and ignores both results.
        EXPECT_EQ(mayaapi::MessageLog::lines(), expected);
        EXPECT_EQ(host.failures(), 0u);

        mayaapi::MessageLog::clear();
        // A repeated load counts as success and only warns. The log is cleared before it so that
        // the two load errors do not linger.
        EXPECT_TRUE(host.loadPlugin(TEST_PLUGIN));
        EXPECT_TRUE(logHas("// Warning: Plug-in \"quorlin_test_plugin\" is already loaded"));

        ASSERT_TRUE(host.unloadPlugin("quorlin_test_plugin"));
        EXPECT_FALSE(host.isPluginLoaded("quorlin_test_plugin"));
        EXPECT_FALSE(mayaapi::PluginRegistry::isNodeTypeRegistered("testStrip"));
        EXPECT_FALSE(mayaapi::PluginRegistry::isDataTypeRegistered("TestCounter"));
        // Deregistering the types is not enough; the library itself must have left the process
        // too.
        EXPECT_FALSE(testplatform::LoadedLibrary(TEST_PLUGIN).loaded());

        // Loading again after an unload works from a clean start.
        ASSERT_TRUE(host.loadPlugin(TEST_PLUGIN));
        std::string name;
        EXPECT_TRUE(host.createNode("testStrip", "strip", &name));
        EXPECT_EQ(name, "strip");
    }
    // The host's end deletes the node and unloads the plug-in.
    EXPECT_EQ(mayaapi::Scene::nodeCount(), 0u);
    EXPECT_FALSE(mayaapi::PluginRegistry::isNodeTypeRegistered("testStrip"));
    EXPECT_FALSE(testplatform::LoadedLibrary(TEST_PLUGIN).loaded());
}

TEST_F(HostTest, LibrariesThatAreNoPluginsAreRefused) {
    quorlin::Host host(out);
    struct Case {
        const char* path;
        const char* message;
    };
    // The first library opens but exports no MApiVersion, while the other two cannot be opened at
    // all, so both stages of refusal are covered.
    const Case cases[] = {
        {NOT_A_PLUGIN, "is not a plug-in: it lacks MApiVersion"},
        {"/nonexistent/plugin.so", "Unable to load \"/nonexistent/plugin.so\""},
        {"plugin-in-no-folder.so", "Unable to load \"plugin-in-no-folder.so\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Two of the messages share their opening words, so each case starts from an empty log.
        mayaapi::MessageLog::clear();
        EXPECT_FALSE(host.loadPlugin(c.path));
        EXPECT_TRUE(logHas(c.message));
    }
    EXPECT_FALSE(host.unloadPlugin("quorlin_test_plugin"));
    EXPECT_TRUE(logHas("plug-in \"quorlin_test_plugin\" is not loaded"));
}

// The refused unload must change nothing: both nodes and the plug-in stay. The forced one takes
// the nodes away with the plug-in, and is given the library's path where the first was given the
// plug-in's name.
TEST_F(HostTest, APluginInUseUnloadsOnlyWithForce) {
    quorlin::Host host(out);
    ASSERT_TRUE(host.loadPlugin(TEST_PLUGIN));
    ASSERT_TRUE(host.createNode("testStrip", "", nullptr));
    ASSERT_TRUE(host.createNode("testStrip", "", nullptr));
    EXPECT_FALSE(host.unloadPlugin("quorlin_test_plugin"));
    EXPECT_TRUE(logHas("is in use"));
    EXPECT_TRUE(host.isPluginLoaded("quorlin_test_plugin"));
    EXPECT_EQ(mayaapi::Scene::nodeCount(), 2u);
    EXPECT_TRUE(host.unloadPlugin(TEST_PLUGIN, true));
    EXPECT_EQ(mayaapi::Scene::nodeCount(), 0u);
    EXPECT_FALSE(host.isPluginLoaded("quorlin_test_plugin"));
}

// The node's counter shows how often Mesh was really computed, since each successful compute
// stores a counter one higher. Reading it does not disturb the count, because no input is declared
// to affect Counter.
TEST_F(HostTest, MeshOutputsAreComputedOnRequestAndFollowTheSceneTime) {
    quorlin::Host host(out);
    ASSERT_TRUE(host.loadPlugin(TEST_PLUGIN));
    ASSERT_TRUE(host.createNode("testStrip", "strip"));
    EXPECT_EQ(counterOf("strip"), 0);
    // Count defaults to 2, which gives 2 + 2 = 4 points. Point i lies at (i / 2, i % 2, lift) with
    // integer division, so x ends at 3 / 2 = 1, and the lift is InTime's default of 1.
    EXPECT_EQ(get(host, "strip.Mesh"),
              "mesh: 4 vertices, 2 triangles, 4 UVs, bounding box (0, 0, 1) to (1, 1, 1)");
    EXPECT_EQ(counterOf("strip"), 1);
    get(host, "strip.omsh");
    EXPECT_EQ(counterOf("strip"), 1);  // clean: served, not computed

    // Enable and Label affect nothing.
    ASSERT_TRUE(host.setAttr("strip.Enable", true));
    ASSERT_TRUE(host.setAttrString("strip.Label", "walk_.obj"));
    get(host, "strip.Mesh");
    EXPECT_EQ(counterOf("strip"), 1);
    EXPECT_EQ(get(host, "strip.Label"), "walk_.obj");
    EXPECT_EQ(get(host, "strip.Enable"), "1");

    // Five triangles need 7 points, and the last, i = 6, has x = 6 / 2 = 3.
    ASSERT_TRUE(host.setAttr("strip.Count", 5));
    EXPECT_EQ(get(host, "strip.Mesh"),
              "mesh: 7 vertices, 5 triangles, 7 UVs, bounding box (0, 0, 1) to (3, 1, 1)");
    EXPECT_EQ(counterOf("strip"), 2);

    // Once connected, InTime follows the scene time and refuses a value set directly.
    ASSERT_TRUE(host.connectTime("strip.InTime"));
    EXPECT_FALSE(host.setAttrTime("strip.InTime", 3.0));
    ASSERT_TRUE(host.setCurrentTime(12));
    EXPECT_EQ(get(host, "strip.Mesh"),
              "mesh: 7 vertices, 5 triangles, 7 UVs, bounding box (0, 0, 12) to (3, 1, 12)");
    EXPECT_EQ(get(host, "strip.InTime"), "12");
    // Frame 12 at 24 frames a second is half a second, which is frame 15 at 30. The plug-in
    // measures the lift in the current unit, so the change of unit must make the mesh dirty
    // although the moment is the same. The count goes from 2 to 3 for the new time and to 4 for
    // the new unit.
    ASSERT_TRUE(host.setTimeUnit("ntsc"));
    EXPECT_EQ(host.currentTime(), 15.0);
    EXPECT_EQ(get(host, "strip.Mesh"),
              "mesh: 7 vertices, 5 triangles, 7 UVs, bounding box (0, 0, 15) to (3, 1, 15)");
    EXPECT_EQ(counterOf("strip"), 4);

    // A failed compute keeps the previous mesh.
    ASSERT_TRUE(host.setAttr("strip.Count", -1));
    // On a bad Count the plug-in reports the error and marks the plug clean without writing an
    // output, so the old mesh is served and the read itself still succeeds.
    EXPECT_EQ(get(host, "strip.Mesh"),
              "mesh: 7 vertices, 5 triangles, 7 UVs, bounding box (0, 0, 15) to (3, 1, 15)");
    EXPECT_TRUE(logHas("// Error: Count out of range //"));

    // Evaluating Reset, made dirty by ResetIn, replaces the counter.
    get(host, "strip.Reset");
    EXPECT_EQ(counterOf("strip"), 0);
    ASSERT_TRUE(host.setAttr("strip.Count", 1));
    get(host, "strip.Mesh");
    EXPECT_EQ(counterOf("strip"), 1);
    // Setting ResetIn only marks Reset dirty; the counter stays at 1 until Reset is read.
    ASSERT_TRUE(host.setAttr("strip.ResetIn", true));
    EXPECT_EQ(counterOf("strip"), 1);
    get(host, "strip.Reset");
    EXPECT_EQ(counterOf("strip"), 0);
}

TEST_F(HostTest, BadAttributeRequestsAreReportedNotCrashed) {
    quorlin::Host host(out);
    ASSERT_TRUE(host.loadPlugin(TEST_PLUGIN));
    ASSERT_TRUE(host.createNode("testStrip", "strip"));
    struct Case {
        const char* what;
        MStatus status;
        const char* message;
    };
    std::string text;
    // The calls run in order while this array is being built, so all their messages are in the log
    // before the loop starts. The log is not cleared between them, so a new case needs a message
    // that no other case produces.
    const Case cases[] = {
        {"unknown attribute", host.setAttr("strip.Nope", 1), "No object matches name: strip.Nope"},
        {"unknown node", host.getAttr("nobody.Mesh", &text), "No object matches name: nobody.Mesh"},
        {"no dot", host.getAttr("strip", &text), "No object matches name: strip"},
        {"not writable", host.setAttr("strip.Reset", true), "is not writable or is connected"},
        {"wrong kind", host.setAttrString("strip.Count", "3"),
         "does not take a value of this kind"},
        {"unknown type", host.createNode("zebQuorlin", ""), "Unknown object type: zebQuorlin"},
        {"bad name", host.createNode("testStrip", "1st"), "invalid node name \"1st\""},
        {"not a time", host.connectTime("strip.Count"), "is not a time input"},
        {"unknown unit", host.setTimeUnit("game"), "unsupported time unit \"game\""},
        {"missing node", host.deleteNode("nobody"), "No object matches name: nobody"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.status);
        EXPECT_TRUE(logHas(c.message));
    }
    EXPECT_TRUE(host.connectTime("strip.InTime"));
    EXPECT_FALSE(host.connectTime("strip.InTime"));
    EXPECT_TRUE(logHas("is already connected"));
}

// Every number the host prints reads back as the very value it holds, in its shortest such form.
TEST_F(HostTest, NumbersArePrintedInTheShortestFormThatReadsBack) {
    quorlin::Host host(out);
    ASSERT_TRUE(host.loadPlugin(TEST_PLUGIN));
    ASSERT_TRUE(host.createNode("testStrip", "strip"));
    // A time is kept as a double and the strip's height as a float, so one value can have two
    // shortest forms. For example, 123456.789 prints in full as a time but as 123456.79 as a
    // float, and 16777217, which is 2^24 + 1, has no float of its own and becomes 16777216.
    const struct {
        const char* unit;
        double value;
        const char* shown;  // as a time
        const char* lift;   // the strip's height, a float
    } cases[] = {
        {"film", 1234567, "1234567", "1234567"},
        {"film", 1000001, "1000001", "1000001"},
        {"film", 1000000, "1e+06", "1e+06"},
        {"film", 0.1, "0.1", "0.1"},
        {"film", 0.3, "0.3", "0.3"},
        {"film", 123456.789, "123456.789", "123456.79"},
        {"film", -2.5, "-2.5", "-2.5"},
        {"film", 1e-7, "1e-07", "1e-07"},
        {"film", 1.0 / 3.0, "0.3333333333333333", "0.33333334"},
        {"pal", 10.04, "10.04", "10.04"},
        {"sec", 16777217, "16777217", "16777216"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The unit is set before the value, so that InTime is given in the same unit that the
        // plug-in uses for the lift.
        ASSERT_TRUE(host.setTimeUnit(c.unit));
        ASSERT_TRUE(host.setAttrTime("strip.InTime", c.value));
        const std::string shown = get(host, "strip.InTime");
        EXPECT_EQ(shown, c.shown);
        double back = 0;
        EXPECT_TRUE(mayaapi::parseNumber(shown, back));
        // Exact equality is intended: a tolerance would hide a digit lost in printing.
        EXPECT_EQ(back, c.value);
        EXPECT_EQ(get(host, "strip.Mesh"), std::string("mesh: 4 vertices, 2 triangles, 4 UVs, "
                                                       "bounding box (0, 0, ") +
                                               c.lift + ") to (1, 1, " + c.lift + ")");
        // Empties the stream so that the comparison below covers just these two commands. With
        // -2.5 the command also shows that a leading minus is read as a number and not as a flag.
        out.str("");
        ASSERT_TRUE(host.execute("currentTime " + shown + "; currentTime -query"));
        EXPECT_EQ(out.str(), "// Result: " + shown + " //\n// Result: " + shown + " //\n");
        EXPECT_EQ(host.currentTime(), c.value);
    }
}

// loadPlugin with a bare file name opens that file in the working directory and never looks
// along the system's library path; a library that cannot be loaded is reported with the system's
// reason.
TEST_F(HostTest, APluginNamedWithoutAFolderIsLoadedFromTheWorkingDirectoryOnly) {
    const std::string dir = testplatform::makeFolder(testing::TempDir(), "quorlin-load-test-");
    ASSERT_FALSE(dir.empty());
    const std::filesystem::path plugin(TEST_PLUGIN);
    const std::string file = plugin.filename().string();
    // One folder gets a copy of the plug-in; the other holds only a broken library, so a bare
    // plug-in name can succeed there only through the search path.
    const std::string here = dir + "/here", empty = dir + "/empty";
    ASSERT_TRUE(std::filesystem::create_directory(here));
    ASSERT_TRUE(std::filesystem::create_directory(empty));
    std::filesystem::copy_file(plugin, here + "/" + file);
    // Longer than any library's header, so that the system reads one and finds it wrong.
    std::ofstream(empty + "/broken" + plugin.extension().string()) << std::string(4096, 'x');

    // The plug-in's own folder is on the library path for the programs run here.
#ifdef _WIN32
    const char* const pathVariable = "PATH";
    const char separator = ';';
#else
    const char* const pathVariable = "LD_LIBRARY_PATH";
    const char separator = ':';
#endif
    const char* saved = std::getenv(pathVariable);
    // Copied at once, because changing the environment may invalidate the pointer from getenv.
    // Afterwards the pointer only tells whether the variable was set.
    const std::string savedPath = saved ? saved : "";
    const std::string searched = plugin.parent_path().string() + separator + savedPath;
#ifdef _WIN32
    _putenv((std::string(pathVariable) + "=" + searched).c_str());
#else
    setenv(pathVariable, searched.c_str(), 1);
#endif
    // Runs the commands in a new process started in cwd, since the system's loader takes its
    // search path from the environment a program starts with. Returns the exit status and fills
    // err with the error output; the output files lie outside both working folders.
    auto run = [&](const std::string& cwd, const std::string& commands, std::string& err) {
        const int status = testplatform::runProgram(HOST_PROGRAM, {"-e", "-c", commands},
                                                    dir + "/out.txt", dir + "/err.txt", cwd);
        std::ifstream in(dir + "/err.txt");
        std::ostringstream text;
        text << in.rdbuf();
        err = text.str();
        return status;
    };
    std::string err;
    EXPECT_EQ(run(here, "loadPlugin \"" + file + "\"; createNode testStrip -n s", err), 0) << err;
    std::ifstream in(dir + "/out.txt");
    std::ostringstream shown;
    shown << in.rdbuf();
    EXPECT_NE(shown.str().find("// Result: s //"), std::string::npos) << shown.str();

    // The plug-in's name is absent from the working folder though present on the search path, so
    // finding it would mean the path was searched. The broken file is found but is no library,
    // which must give a different reason.
    const struct {
        std::string name, system;
    } refused[] = {
#ifdef _WIN32
        {file, ""},
        {"broken.dll", ""},
#else
        {file, "No such file or directory"},
        {"broken.so", "invalid ELF header"},
#endif
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(run(empty, "loadPlugin \"" + r.name + "\"", err), 1);
        const std::string start = "// Error: loadPlugin: Unable to load \"" + r.name + "\": ";
        const size_t at = err.find(start);
        ASSERT_NE(at, std::string::npos) << err;
        // Cuts out the text between the opening words and the closing " //". The search can start
        // at the message's first character, because the opening words contain no space followed by
        // two slashes.
        const std::string reason = err.substr(at + start.size(), err.find(" //", at) - at -
                                                                     start.size());
        EXPECT_NE(reason, "");
        EXPECT_NE(reason, "unknown reason");
        EXPECT_NE(reason.find(r.system), std::string::npos) << reason;
    }
#ifdef _WIN32
    _putenv((std::string(pathVariable) + "=" + savedPath).c_str());
#else
    // A variable that was not set before is removed again rather than left empty.
    if (saved)
        setenv(pathVariable, savedPath.c_str(), 1);
    else
        unsetenv(pathVariable);
#endif
    // With an error code, a failed clean-up neither throws nor fails the test.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
