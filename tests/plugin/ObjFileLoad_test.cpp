#include "ObjFileLoad.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "TestPlatform.h"

namespace {

std::string tempPath(const std::string& name) {
    // The process id keeps trees tested side by side out of each other's files.
    return ::testing::TempDir() + "ObjFileLoad_test_" + std::to_string(testplatform::processId()) +
           "_" + name;
}

std::string writeFile(const std::string& name, const std::string& content) {
    const std::string path = tempPath(name);
    // The stream is a temporary, so it is flushed and closed when this statement ends, before a
    // caller reads the path.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

}  // namespace

TEST(ObjFileWordTest, TellsFilesWithAWordFromEmptyOnes) {
    const struct {
        const char* name;
        // Holds a std::string so that nul.obj keeps its one zero byte, which counts as a word.
        std::string content;
        bool word;
    } cases[] = {
        {"empty.obj", "", false},
        {"blanks.obj", "   \n\n\t  \r\n \n", false},
        {"one.obj", "v", true},
        {"face.obj", "\n\n  f 1 2 3\n", true},
        {"long.obj", "  " + std::string(300, 'x') + "\n", true},
        {"nul.obj", std::string("\0", 1), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeFile(c.name, c.content);
        EXPECT_EQ(ObjFileLoad::fileHoldsWord(path), c.word);
        std::remove(path.c_str());
    }
}

TEST(ObjFileWordTest, UnopenableFilesHoldNoWord) {
    EXPECT_FALSE(ObjFileLoad::fileHoldsWord(tempPath("does-not-exist.obj")));
    EXPECT_FALSE(ObjFileLoad::fileHoldsWord(""));
    EXPECT_FALSE(ObjFileLoad::fileHoldsWord(::testing::TempDir()));
}
