#include <gtest/gtest.h>
#include <mayaapi/ReplaceFile.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

#include "TestPlatform.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

// A file replaced whole or not at all, with failures of the system's writes put in by the test.

namespace {

class ReplaceFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = testplatform::makeFolder(testing::TempDir(), "quorlin-replace-test-");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override {
        std::error_code ignored;
        if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
    }
    // The names in the folder.
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            found.insert(entry.path().filename().string());
        return found;
    }
    std::string dir;
};

// Bytes the injected writers let through before they fail; each test sets it.
size_t gAllowed = 0;

// Writes through the system until gAllowed is used up, at most half of what it is asked for and
// one byte more in each call (short writes, which the caller must continue), then fails as a full
// disk does.
long long fullDisk(int descriptor, const char* data, size_t size) {
    if (gAllowed == 0) {
        errno = ENOSPC;
        return -1;
    }
    size_t take = size / 2 + 1;
    if (take > gAllowed) take = gAllowed;
    const long long written = mayaapi::systemWrite(descriptor, data, take);
    if (written > 0) gAllowed -= static_cast<size_t>(written);
    return written;
}

// A write that reports nothing written and no error.
long long writesNothing(int, const char*, size_t) {
    errno = 0;
    return 0;
}

}  // namespace

TEST_F(ReplaceFileTest, WritesTheWholeTextOverAnyOldFile) {
    const std::string path = dir + "/scene.qscene";
    std::string error;
    ASSERT_TRUE(mayaapi::replaceFile(path, "first\n", error)) << error;
    EXPECT_EQ(testplatform::readFile(path), "first\n");
    // Longer, shorter and binary content each replace what was there exactly.
    std::string binary = "a\r\nb";
    binary += '\0';
    binary += "\xff\n";
    for (const std::string& text : {std::string(100000, 'x'), std::string("y"), binary,
                                    std::string()}) {
        ASSERT_TRUE(mayaapi::replaceFile(path, text, error)) << error;
        EXPECT_EQ(testplatform::readFile(path), text);
        EXPECT_EQ(names(), std::set<std::string>({"scene.qscene"}));
    }
}

#ifndef _WIN32
TEST_F(ReplaceFileTest, TheReplacedFileKeepsItsPermissionsAndALinkKeepsPointingAtIt) {
    const std::string path = dir + "/scene.qscene";
    testplatform::writeFile(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const std::string link = dir + "/link.qscene";
    std::filesystem::create_symlink(path, link);
    std::string error;
    ASSERT_TRUE(mayaapi::replaceFile(link, "new", error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(testplatform::readFile(path), "new");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(names(), std::set<std::string>({"scene.qscene", "link.qscene"}));
}
#endif

TEST_F(ReplaceFileTest, AFailedWriteLeavesTheOldFileByteForByteAndNoOtherFile) {
    const std::string path = dir + "/scene.qscene";
    const std::string old = "//Quorlin ASCII scene version 1\nthe old scene\n// End of scene\n";
    const std::string text(10000, 'n');
    const struct {
        const char* name;
        mayaapi::WriteBytes write;
        size_t allowed;
        std::string reason;
    } cases[] = {
        {"the disk is full at once", fullDisk, 0, std::strerror(ENOSPC)},
        {"the disk fills part way, after short writes", fullDisk, 6000, std::strerror(ENOSPC)},
        {"the disk fills one byte before the end", fullDisk, 9999, std::strerror(ENOSPC)},
        {"a write writes nothing", writesNothing, 0, "the system wrote nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testplatform::writeFile(path, old);
        gAllowed = c.allowed;
        std::string error;
        EXPECT_FALSE(mayaapi::replaceFile(path, text, error, c.write));
        EXPECT_EQ(error, "cannot write \"" + path + "\": " + c.reason);
        EXPECT_EQ(testplatform::readFile(path), old);
        EXPECT_EQ(names(), std::set<std::string>({"scene.qscene"}));
    }
    // The same writer with room enough gives the whole file.
    gAllowed = text.size();
    std::string error;
    EXPECT_TRUE(mayaapi::replaceFile(path, text, error, fullDisk)) << error;
    EXPECT_EQ(testplatform::readFile(path), text);
    EXPECT_EQ(names(), std::set<std::string>({"scene.qscene"}));
}

TEST_F(ReplaceFileTest, ATargetThatCannotBeReplacedIsReportedAndLeftAsItWas) {
    // A folder in the target's place: everything is written, the rename is refused.
    const std::string folder = dir + "/folder.qscene";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    testplatform::writeFile(folder + "/inside", "kept");
    std::string error;
    EXPECT_FALSE(mayaapi::replaceFile(folder, "text", error));
    EXPECT_EQ(error.rfind("cannot write \"" + folder + "\": ", 0), 0u) << error;
    EXPECT_GT(error.size(), ("cannot write \"" + folder + "\": ").size()) << error;
    EXPECT_EQ(testplatform::readFile(folder + "/inside"), "kept");
    EXPECT_EQ(names(), std::set<std::string>({"folder.qscene"}));

    // A folder that does not exist: no new file can be made.
    const std::string nowhere = dir + "/absent/scene.qscene";
    EXPECT_FALSE(mayaapi::replaceFile(nowhere, "text", error));
    EXPECT_EQ(error, "cannot write \"" + nowhere + "\": " + std::strerror(ENOENT));
    EXPECT_EQ(names(), std::set<std::string>({"folder.qscene"}));
}
