#include <gtest/gtest.h>
#include <mayaapi/MessageLog.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Host.h"
#include "ScriptParser.h"
#include "TestPlatform.h"

namespace {

// Puts the quotes back around quoted words, so that a comparison can tell the bare word a from the
// text "a".
std::vector<std::string> texts(const quorlin::Statement& statement) {
    std::vector<std::string> out;
    for (const quorlin::Word& word : statement.words)
        out.push_back(word.quoted ? "\"" + word.text + "\"" : word.text);
    return out;
}

// A folder of its own for each test, removed afterwards.
class ScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = testplatform::makeFolder(testing::TempDir(), "quorlin-host-test-");
        ASSERT_FALSE(dir.empty());
        // The log is shared by the process and would otherwise still hold messages from earlier
        // tests.
        mayaapi::MessageLog::clear();
    }
    void TearDown() override {
        std::error_code ignored;
        if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
    }
    std::string write(const std::string& name, const std::string& text) {
        std::string path = dir + "/" + name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the path is handed to a host or to the program.
        std::ofstream(path) << text;
        return path;
    }
    // A file that cannot be opened reads as an empty string, with no failure of its own.
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs the program; answers its exit status, with its output and errors in files.
    int run(const std::vector<std::string>& args) {
        return testplatform::runProgram(HOST_PROGRAM, args, dir + "/out.txt", dir + "/err.txt");
    }
    std::string dir;
};

// Mixes semicolons and line ends as separators, quoted and bare words, and long and short
// attribute names. With Count 3 at time 10 the strip has 5 vertices and lies at height 10.
const char* const kScene =
    "// A scene with one strip that follows the time\n"
    "loadPlugin \"" TEST_PLUGIN
    "\";\n"
    "createNode testStrip -n \"strip\";\n"
    "setAttr strip.Count 3; setAttr \"strip.Label\" -type \"string\" \"walk_.obj\"\n"
    "connectAttr time1.outTime strip.InTime\n"
    "currentTime 10;\n"
    "getAttr strip.Mesh;\n"
    "getAttr strip.lbl\n"
    "currentUnit -time pal; currentUnit -query -time; currentTime -query\n";

}  // namespace

TEST(ScriptParsing, SplitsCommandsAndWords) {
    struct Case {
        const char* text;
        std::vector<std::vector<std::string>> expected;
        std::vector<int> lines;
    };
    // The cases cover separators and comment marks inside quotes, which stay part of the text, and
    // a quote that directly follows a word, which starts a new word. Empty statements vanish, so a
    // text of semicolons alone parses to nothing.
    const Case cases[] = {
        {"a b; c", {{"a", "b"}, {"c"}}, {1, 1}},
        {"a\n\n  b c  \n", {{"a"}, {"b", "c"}}, {1, 3}},
        {"setAttr x.y -type \"string\" \"a b;c//d\"",
         {{"setAttr", "x.y", "-type", "\"string\"", "\"a b;c//d\""}},
         {1}},
        {"a // comment; b\nc", {{"a"}, {"c"}}, {1, 2}},
        {"p \"q\\\"r\\\\s\\tt\"", {{"p", "\"q\"r\\s\tt\""}}, {1}},
        {"x\"y\"", {{"x", "\"y\""}}, {1}},
        {";;\n;", {}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<quorlin::Statement> statements;
        std::string error;
        ASSERT_TRUE(quorlin::parseScript(c.text, statements, error)) << error;
        // The size has to match before the loop, which uses the same index for the parsed
        // statements and the expected lists.
        ASSERT_EQ(statements.size(), c.expected.size());
        for (size_t i = 0; i < statements.size(); ++i) {
            EXPECT_EQ(texts(statements[i]), c.expected[i]);
            EXPECT_EQ(statements[i].line, c.lines[i]);
        }
    }
    std::vector<quorlin::Statement> statements;
    std::string error;
    EXPECT_FALSE(quorlin::parseScript("a\nb \"open\nc", statements, error));
    EXPECT_EQ(error, "line 2: Syntax error: unterminated text");
}

TEST_F(ScriptTest, AScriptRunsEndToEnd) {
    std::ostringstream out;
    testing::internal::CaptureStderr();
    {
        quorlin::Host host(out);
        EXPECT_TRUE(host.source(write("scene.mel", kScene)));
        EXPECT_EQ(host.failures(), 0u);
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.str(),
              "// Result: strip //\n"
              "// Result: 10 //\n"
              "// Result: mesh: 5 vertices, 3 triangles, 5 UVs, bounding box (0, 0, 10) to (2, 1, "
              "10) //\n"
              "// Result: walk_.obj //\n"
              "// Result: pal //\n"
              "// Result: pal //\n"
              "// Result: 10.416666666666666 //\n");
    MTime::setUIUnit(MTime::kFilm);
}

TEST_F(ScriptTest, FailingCommandsAreReportedWithFileAndLine) {
    // Each line fails for a different reason or in a different command, and its position gives the
    // line number expected in the message. The nodes a and x do not exist, yet setAttr complains
    // about the number of values, so that check comes before the search for the node.
    std::string script = write("broken.mel",
                               "createNode noSuchType\n"
                               "setAttr a.b\n"
                               "frobnicate(1, 2)\n"
                               "source \"missing.mel\"\n"
                               "currentUnit -time nonsense\n"
                               "setAttr x.y 1 2\n"
                               "currentTime -q 3\n");
    std::ostringstream out;
    testing::internal::CaptureStderr();
    quorlin::Host host(out);
    EXPECT_FALSE(host.source(script));
    std::string err = testing::internal::GetCapturedStderr();
    // By default a script goes on after a failed command, so all seven lines are tried and
    // counted, while source itself still answers false.
    EXPECT_EQ(host.failures(), 7u);
    const std::string where = "// Error: file: " + script + " line ";
    const std::vector<std::string> expected = {
        where + "1: createNode: Unknown object type: noSuchType //",
        where + "2: setAttr: one value is required for a.b //",
        where + "3: Cannot find procedure \"frobnicate\". //",
        where + "4: Cannot find file \"missing.mel\" for source statement. //",
        where + "5: currentUnit: unsupported time unit \"nonsense\" (film, pal, ntsc or sec) //",
        where + "6: setAttr: one value is required for x.y //",
        where + "7: currentTime: give a time, or -query //"};
    EXPECT_EQ(mayaapi::MessageLog::lines(), expected);
    EXPECT_TRUE(out.str().empty());

    // The same script on the same host now ends at its first line. The log is cleared first, so
    // one message means that one command ran.
    mayaapi::MessageLog::clear();
    host.setStopOnError(true);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(host.source(script));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(mayaapi::MessageLog::lines().size(), 1u);
}

TEST_F(ScriptTest, SourcedScriptsAreFoundBesideTheirCaller) {
    write("inner.mel", "currentTime 7\n");
    // The inner script is named without a folder, so it can only be found by looking where the
    // calling script lies. The query afterwards shows that the outer script goes on with the time
    // the inner one set.
    std::string outer = write("outer.mel", "source \"inner.mel\"\ncurrentTime -q\n");
    std::ostringstream out;
    quorlin::Host host(out);
    EXPECT_TRUE(host.source(outer));
    EXPECT_EQ(out.str(), "// Result: 7 //\n// Result: 7 //\n");
    // The scene time belongs to the process, not to this host, so it is set back for later tests.
    host.setCurrentTime(1);
}

TEST_F(ScriptTest, AScriptSourcingItselfStopsAtTheNestingLimit) {
    // Without a limit this script would source itself until the stack ran out.
    std::string self = write("self.mel", "source \"self.mel\"\n");
    std::ostringstream out;
    testing::internal::CaptureStderr();
    quorlin::Host host(out);
    EXPECT_FALSE(host.source(self));
    testing::internal::GetCapturedStderr();
    bool limited = false;
    // The log is searched and not compared as a whole, because the levels above the limit may
    // report their own failures.
    for (const std::string& line : mayaapi::MessageLog::lines())
        limited = limited || line.find("Script nesting is too deep") != std::string::npos;
    EXPECT_TRUE(limited);
}

TEST_F(ScriptTest, TheProgramRunsScriptsAndStopsWhenAsked) {
    std::string scene = write("scene.mel", kScene);
    std::string broken = write("broken.mel", "getAttr nobody.Mesh\ncurrentTime -q\n");
    struct Case {
        std::vector<std::string> args;
        // 0 means the run ended, even if commands failed on the way; 1 means it was stopped by a
        // failure or a script could not be read; 2 means the arguments were wrong.
        int exitCode;
        // Text to be found in the output. An empty string is found in anything, so it checks
        // nothing and does not demand an empty stream.
        const char* outHas;
        const char* errHas;
    };
    // The broken script appears twice to show what -e changes: without it the query on the second
    // line still prints 1 and the status is 0, with it the status is 1. An absent script gives 1
    // even without -e.
    const Case cases[] = {
        {{scene}, 0, "// Result: mesh: 5 vertices, 3 triangles", ""},
        {{broken}, 0, "// Result: 1 //", "No object matches name: nobody.Mesh"},
        {{"-e", broken}, 1, "", "No object matches name: nobody.Mesh"},
        {{"--stop-on-error", "-c", "currentTime 4; currentTime -q", "-c", "bogus", "-c",
          "currentTime 9"},
         1,
         "// Result: 4 //",
         "Cannot find procedure \"bogus\"."},
        {{dir + "/absent.mel"}, 1, "", "Cannot find file"},
        {{}, 2, "", "Usage: quorlin-host"},
        {{"--frobnicate"}, 2, "", "unknown option --frobnicate"},
        {{"-c"}, 2, "", "quorlin-host: -c needs the command text to run\nUsage: quorlin-host"},
        {{"-c", "currentTime 3", "-c"}, 2, "", "-c needs the command text"},
    };
    for (const Case& c : cases) {
        std::string shown;
        // The arguments are joined into one text that labels a failure and is searched again
        // below.
        for (const std::string& arg : c.args) shown += " " + testplatform::quoted(arg);
        SCOPED_TRACE(shown);
        EXPECT_EQ(run(c.args), c.exitCode);
        std::string out = read(dir + "/out.txt");
        std::string err = read(dir + "/err.txt");
        EXPECT_NE(out.find(c.outHas), std::string::npos) << out;
        EXPECT_NE(err.find(c.errHas), std::string::npos) << err;
        // Among the cases with status 1, only the one with --stop-on-error uses -c. Its third
        // command would print 9, so the absence of that line proves that the failed second command
        // ended the run.
        if (c.exitCode == 1 && shown.find("-c") != std::string::npos) {
            EXPECT_EQ(out.find("// Result: 9 //"), std::string::npos);
        }
    }
}

TEST_F(ScriptTest, TheProgramsHelpListsCommandsOptionsAndExitStatus) {
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_EQ(run({"-h"}), 0);
    // Both spellings write to the same files, so the texts are read once, after the second run.
    const std::string out = read(dir + "/out.txt");
    EXPECT_EQ(read(dir + "/err.txt"), "");
    const char* const mentions[] = {
        "Usage: quorlin-host",
        "-c COMMANDS",
        "-e, --stop-on-error",
        "-h, --help",
        "loadPlugin PATH",
        "unloadPlugin [-force] NAME",
        "createNode TYPE [-n NAME]",
        "delete NODE",
        "setAttr NODE.ATTR VALUE",
        "setAttr NODE.ATTR -type \"string\" \"TEXT\"",
        "getAttr NODE.ATTR",
        "connectAttr time1.outTime NODE.ATTR",
        "currentTime TIME | -query",
        "currentUnit -time film|pal|ntsc|sec | -query -time",
        "source FILE",
        "file -rename PATH",
        "file -save",
        "file [-f|-force] -open PATH",
        "Exit status:\n"
        "  0  the run ended",
        "\n  1  the run stopped at a failed command (-e), or a script file could not be read\n",
        "\n  2  usage error\n",
    };
    // Each piece is searched for on its own, so the order of the help text is free. The exit
    // status entries carry their line breaks, which ties them to whole lines.
    for (const char* mention : mentions) EXPECT_NE(out.find(mention), std::string::npos) << mention;
}
