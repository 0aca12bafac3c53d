// Numbers in OBJ files have a decimal point whatever locale the host application has set.
//
// The decimal-comma locale comes from the build tree (see tests/CMakeLists.txt), so the test does
// not depend on the locales a machine happens to have installed. The program puts that folder
// first on LOCPATH itself, so that it runs the same alone and under ctest.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ObjIO.h"
#include "ObjIO_testutil.h"
#include "ObjReader.h"
#include "ObjReader_testutil.h"

namespace {

using objio_test::TempFile;

// Fractional numbers in every kind of value line, in the spellings "%f" accepts.
const char kFractionalObj[] =
    "v 1.5 -2.25 0.125\n"
    "v 3.75e-1 +4.5 -0.0625\n"
    "v .5 6.03125 7.2E1\n"
    "vn 0.6 0.8 0.0\n"
    "vn -0.36 0.48 0.8\n"
    "vn 0.0 -0.6 0.8\n"
    "vt 0.25 0.75\n"
    "vt 0.8125 0.0625 0.5\n"
    "vt 0.1 0.9\n"
    "f 1/1/1 2/2/2 3/3/3\n";

std::string formatted(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string currentLocale() {
    const char* name = std::setlocale(LC_ALL, nullptr);
    return name ? name : "";
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), 4 * a.size()) == 0);
}

struct Parsed {
    bool loaded = false;
    std::vector<float> positions, normals, texCoords;
};

Parsed parse(const char* path) {
    ObjIO io;
    Parsed parsed;
    parsed.loaded = io.load(path);
    io.getAttribute("VERTEX_POSITION", parsed.positions);
    io.getAttribute("VERTEX_NORMAL", parsed.normals);
    io.getAttribute("TEX_COORD0", parsed.texCoords);
    return parsed;
}

using reader_test::Mesh;
using reader_test::read;

void expectSameParse(const Parsed& a, const Parsed& b) {
    EXPECT_EQ(a.loaded, b.loaded);
    EXPECT_TRUE(sameBits(a.positions, b.positions));
    EXPECT_TRUE(sameBits(a.normals, b.normals));
    EXPECT_TRUE(sameBits(a.texCoords, b.texCoords));
}

// The process switched to a locale that writes 1.5 as "1,5"; back to "C" afterwards.
class DecimalCommaLocale : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(currentLocale(), "C");
#ifndef _WIN32
        useTreeLocales();
#endif
        // The first is made by the build; the second is the Windows spelling.
        for (const char* name : {"de_DE.UTF-8", "German_Germany.1252"}) {
            if (std::setlocale(LC_ALL, name) != nullptr && formatted(1.5) == "1,5") {
                localeName = currentLocale();
                break;
            }
            std::setlocale(LC_ALL, "C");
        }
        if (localeName.empty()) {
            const char* path = std::getenv("LOCPATH");
            GTEST_SKIP() << "no decimal-comma locale can be made here (de_DE.UTF-8 with LOCPATH="
                         << (path ? path : "unset") << ", German_Germany.1252)";
        }
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

#ifndef _WIN32
    // The tree's locale folder before any that LOCPATH already names; glibc reads LOCPATH on
    // every setlocale, so this holds for the lookups to come.
    static void useTreeLocales() {
        const std::string folder = QUORLIN_TEST_LOCALES;
        const char* given = std::getenv("LOCPATH");
        std::string path = given ? given : "";
        if (path == folder || path.rfind(folder + ":", 0) == 0) return;
        path = path.empty() ? folder : folder + ":" + path;
        setenv("LOCPATH", path.c_str(), 1);
    }
#endif

    std::string localeName;
};

}  // namespace

TEST(ObjIOLocale, FractionalValuesLoadInTheCLocale) {
    // The reference the other tests compare with; its values are those of the text.
    TempFile file(kFractionalObj);
    const Parsed parsed = parse(file.path());
    ASSERT_TRUE(parsed.loaded);
    EXPECT_EQ(parsed.positions, std::vector<float>({1.5f, -2.25f, 0.125f, 0.375f, 4.5f, -0.0625f,
                                                    0.5f, 6.03125f, 72.0f}));
    EXPECT_EQ(parsed.normals[3], -0.36f);
    // The last "vt" line gives two of the three components: the third is 0.
    EXPECT_EQ(parsed.texCoords,
              std::vector<float>({0.25f, 0.75f, 0.0f, 0.8125f, 0.0625f, 0.5f, 0.1f, 0.9f, 0.0f}));
}

TEST_F(DecimalCommaLocale, NumbersReadAsInTheCLocaleAndTheLocaleStays) {
    TempFile file(kFractionalObj);
    std::setlocale(LC_ALL, "C");
    const Parsed reference = parse(file.path());
    const Mesh referenceRead = read(file.path());
    ASSERT_EQ(referenceRead.status, 1);
    ASSERT_NE(std::setlocale(LC_ALL, localeName.c_str()), nullptr);

    expectSameParse(parse(file.path()), reference);
    const Mesh inLocale = read(file.path());
    EXPECT_EQ(inLocale.status, 1);
    EXPECT_EQ(inLocale.vertexCount, referenceRead.vertexCount);
    EXPECT_EQ(inLocale.indices, referenceRead.indices);
    EXPECT_TRUE(sameBits(inLocale.positions, referenceRead.positions));
    EXPECT_TRUE(sameBits(inLocale.normals, referenceRead.normals));
    EXPECT_TRUE(sameBits(inLocale.tangents, referenceRead.tangents));
    EXPECT_TRUE(sameBits(inLocale.binormals, referenceRead.binormals));
    EXPECT_TRUE(sameBits(inLocale.texCoords, referenceRead.texCoords));

    // The host's locale is as it set it, for every category.
    EXPECT_EQ(currentLocale(), localeName);
    EXPECT_EQ(formatted(1.5), "1,5");
    float value = 0.0f;
    EXPECT_EQ(std::sscanf("2,5", "%f", &value), 1);
    EXPECT_EQ(value, 2.5f);
}

TEST_F(DecimalCommaLocale, FailedLoadsLeaveTheLocaleToo) {
    TempFile unreadable("v 1.5 2.5 3.5\nvp 0.5\n");
    ObjIO io;
    EXPECT_FALSE(io.load(unreadable.path()));
    EXPECT_FALSE(io.load((testing::TempDir() + "no-such-file.obj").c_str()));
    EXPECT_EQ(currentLocale(), localeName);
    EXPECT_EQ(formatted(1.5), "1,5");
}

TEST_F(DecimalCommaLocale, LoadOnAnotherThreadLeavesThisThreadsLocale) {
    TempFile file(kFractionalObj);
    std::setlocale(LC_ALL, "C");
    const Parsed reference = parse(file.path());
    ASSERT_NE(std::setlocale(LC_ALL, localeName.c_str()), nullptr);
    Parsed parsed;
    std::thread worker([&] { parsed = parse(file.path()); });
    worker.join();
    expectSameParse(parsed, reference);
    EXPECT_EQ(formatted(1.5), "1,5");
}

#ifndef _WIN32
TEST_F(DecimalCommaLocale, ThreadsOwnLocaleIsGivenBack) {
    // A thread that chose a locale of its own (not the process's) gets that one back.
    TempFile file(kFractionalObj);
    // A copy of the process's decimal-comma locale (newlocale would look the name up again,
    // which leaks inside glibc under LOCPATH); the process itself goes back to "C".
    locale_t comma = duplocale(LC_GLOBAL_LOCALE);
    ASSERT_NE(comma, static_cast<locale_t>(0));
    std::setlocale(LC_ALL, "C");
    const Parsed reference = parse(file.path());
    const locale_t before = uselocale(comma);
    EXPECT_EQ(formatted(1.5), "1,5");
    const Parsed parsed = parse(file.path());
    EXPECT_EQ(uselocale(static_cast<locale_t>(0)), comma);
    EXPECT_EQ(formatted(1.5), "1,5");
    uselocale(before);
    freelocale(comma);
    expectSameParse(parsed, reference);
    EXPECT_EQ(currentLocale(), "C");
}
#endif
