#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "TestPlatform.h"

// Test programs start other programs (the host, the player) and compare what those print; an
// argument that arrives changed, or a start that fails, must show as exactly that.

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RunProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = testplatform::makeFolder(::testing::TempDir(), "run");
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    int run(const std::string& program, const std::vector<std::string>& args,
            const std::string& cwd = "") {
        const int status = testplatform::runProgram(program, args, folder + "/out.txt",
                                                    folder + "/err.txt", cwd);
        out = readFile(folder + "/out.txt");
        err = readFile(folder + "/err.txt");
        return status;
    }

    std::string folder, out, err;
};

}  // namespace

TEST_F(RunProgram, EveryArgumentArrivesAsItStands) {
    // What a command interpreter would expand, split, redirect or strip, and what the C
    // runtime's splitting of a command line turns on: quotation marks and backslashes before
    // them.
    const std::vector<std::string> args = {
        "plain",           "two words",        "",
        "trailing\\",      "trailing\\\\",     "quote\"inside",
        "\\\"",            "back\\\\\"quote",  "\"",
        "%PATH%",          "a&b|c>d<e^f",      "!x!",
        "tab\there",       "\\\\host\\share\\", " space around ",
        "C:\\dir\\file.mel", "/unix/style/path", "semi;colon,comma=equals",
    };
    std::vector<std::string> withStatus = {"0"};
    withStatus.insert(withStatus.end(), args.begin(), args.end());
    ASSERT_EQ(run(ECHO_PROGRAM, withStatus), 0) << err;
    std::string expected;
    for (const std::string& arg : args) expected += "[" + arg + "]\n";
    // Text written in text mode ends its lines in CR LF on Windows.
    std::string shown;
    for (char c : out)
        if (c != '\r') shown += c;
    EXPECT_EQ(shown, expected);
}

TEST_F(RunProgram, AnswersTheExitStatusOfTheProgram) {
    for (int status : {0, 1, 2, 9009, 255}) {
        SCOPED_TRACE(status);
        EXPECT_EQ(run(ECHO_PROGRAM, {std::to_string(status)}), status) << err;
    }
}

TEST_F(RunProgram, RunsInTheGivenFolderWithEmptyInput) {
    const std::string inside = folder + "/with space";
    ASSERT_TRUE(std::filesystem::create_directory(inside));
    ASSERT_EQ(run(ECHO_PROGRAM, {"0"}, inside), 0) << err;
    std::error_code failed;
    const std::filesystem::path expected = std::filesystem::canonical(inside, failed);
    ASSERT_FALSE(failed);
    std::istringstream lines(err);
    std::string cwd, input;
    std::getline(lines, cwd);
    std::getline(lines, input);
    if (!cwd.empty() && cwd.back() == '\r') cwd.pop_back();
    if (!input.empty() && input.back() == '\r') input.pop_back();
    EXPECT_EQ(std::filesystem::path(cwd.substr(4)), expected) << cwd;
    EXPECT_EQ(input, "stdin 0");
}

TEST_F(RunProgram, AProgramThatCannotStartIsAFailureThatSaysWhy) {
    const std::string missing = folder + "/no-such-program.exe";
    EXPECT_EQ(run(missing, {"0"}), -1);
    EXPECT_NE(err.find("cannot start " + missing), std::string::npos) << err;
    EXPECT_EQ(run(ECHO_PROGRAM, {"0"}, folder + "/no-such-folder"), -1);
    EXPECT_NE(err.find("cannot start " ECHO_PROGRAM), std::string::npos) << err;
}
