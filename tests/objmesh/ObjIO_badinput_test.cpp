// Text that is not a well-formed OBJ file: every case has a defined result, and no input
// makes the reader crash or address memory outside its lists.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "AttributeNames.h"
#include "ObjIO.h"
#include "ObjIO_testutil.h"

using namespace objio_test;

namespace {

using Strings = std::vector<std::string>;

struct Counts {
    uint32_t positions;
    uint32_t normals;
    uint32_t texCoords;
    uint32_t triangles;
};

Counts countsOf(const ObjIO& io) {
    return {static_cast<uint32_t>(attributeOf(io, VERTEX_POSITION).size() / 3),
            static_cast<uint32_t>(attributeOf(io, VERTEX_NORMAL).size() / 3),
            static_cast<uint32_t>(attributeOf(io, TEX_COORD0).size() / 2), io.getTriangleCount()};
}

void expectCounts(const ObjIO& io, const Counts& expected) {
    const Counts actual = countsOf(io);
    EXPECT_EQ(actual.positions, expected.positions);
    EXPECT_EQ(actual.normals, expected.normals);
    EXPECT_EQ(actual.texCoords, expected.texCoords);
    EXPECT_EQ(actual.triangles, expected.triangles);
}

TEST(ObjIOBadInput, FilesThatCannotBeRead) {
    ObjIO io;
    EXPECT_FALSE(io.load((testing::TempDir() + "objio_no_such_file.obj").c_str()));
    EXPECT_FALSE(io.load(nullptr));
    EXPECT_FALSE(io.load(""));
    // A directory opens on some systems but cannot be read as text.
    EXPECT_FALSE(io.load(testing::TempDir().c_str()));
    std::vector<const char*> names;
    EXPECT_FALSE(io.getAttributeNames(names));
    EXPECT_EQ(io.getTriangleCount(), 0u);
}

struct TextCase {
    const char* name;
    std::string text;
    bool loads;
    Counts counts;  // checked when the load succeeds
};

// All the characters of a literal, NUL bytes included.
template <size_t N>
std::string bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

const std::string kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

TEST(ObjIOBadInput, MalformedTextHasADefinedResult) {
    const std::vector<TextCase> cases = {
        {"empty file", "", true, {0, 0, 0, 0}},
        {"white space only", " \t\n\r\n\v\f \n", true, {0, 0, 0, 0}},
        {"no final line end", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3", true, {3, 0, 0, 1}},
        {"no final line end after s and vt", kTriangle + "vt 0.5 0.5\ns 2", true, {3, 0, 1, 1}},
        {"comment without line end", kTriangle + "# end", true, {3, 0, 0, 1}},
        {"NUL bytes in a comment and on a line of their own",
         bytes("v 1 2 3\n# a\0b\nv 0 1 0\n\0\0\0\nv 0 0 1\nf 1 2 3\n"),
         true,
         {3, 0, 0, 1}},
        {"NUL after an s", kTriangle + bytes("s \0name\nf 1 2 3\n"), true, {3, 0, 0, 2}},
        {"10,000-character comment",
         "#" + std::string(10000, 'x') + "\n" + kTriangle,
         true,
         {3, 0, 0, 1}},
        {"10,000-character face",
         positionLines(3) + "f" + repeat(" 1 2 3", 1666) + "\n",
         true,
         {3, 0, 0, 4996}},
        {"10,000-character position line",
         "v 1 2 3" + repeat(" 4", 5000) + "\nf 1 1 1\n",
         true,
         {1, 0, 0, 1}},
        // A comment is skipped to its end, whatever it holds.
        {"10,000-character comment of statements",
         "# " + repeat("v ", 5000) + "\n" + kTriangle,
         true,
         {3, 0, 0, 1}},
        {"200-character group name",
         "g " + std::string(200, 'g') + "\n" + kTriangle,
         true,
         {3, 0, 0, 1}},
        {"200-character number word", std::string(200, '7') + "\n" + kTriangle, true, {3, 0, 0, 1}},
        {"random words", "xyzzy plugh\n42 !!! @@\n" + kTriangle, true, {3, 0, 0, 1}},
        // Files are opened as text: on Windows a Ctrl-Z byte ends a text file there, elsewhere
        // it is a word of its own that skips its line.
        {"Ctrl-Z byte", kTriangle + "\x1a\nv 5 5 5\n", true,
#ifdef _WIN32
         {3, 0, 0, 1}},
#else
         {4, 0, 0, 1}},
#endif
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        ObjIO io;
        ASSERT_EQ(loadText(io, c.text), c.loads);
        if (c.loads) {
            expectCounts(io, c.counts);
            expectConsistent(io);
        } else {
            std::vector<const char*> names;
            EXPECT_FALSE(io.getAttributeNames(names));
            // Counts that a failed load left are not handed out as arrays.
            std::vector<std::vector<float>> values;
            std::vector<uint64_t> strides;
            std::vector<uint64_t> counts;
            EXPECT_FALSE(io.getAttributes(names, values, strides, counts));
        }
    }
}

struct RefusalCase {
    const char* name;
    std::string text;
    std::string message;
};

// A broken statement refuses the whole file, with a message that names its line and what is
// wrong: the file is not loaded as other geometry.
TEST(ObjIOBadInput, BrokenStatementsAreRefusedWithTheirLineAndReason) {
    const std::string oneMbComment = "#" + std::string(1 << 20, 'c') + "\n";
    const std::vector<RefusalCase> cases = {
        {"decimal comma", "v 1,5 2,5 3,5\n", "line 1: \"1,5\" is not a number"},
        {"word among the numbers", "v 1.0 abc 0.5\n", "line 1: \"abc\" is not a number"},
        {"word after the numbers", "v 1 2 3 x\n", "line 1: \"x\" is not a number"},
        {"number glued to a word", "v 1 2 3.5e\n", "line 1: \"3.5e\" is not a number"},
        {"two positions on a line", "v 1 2 3 v 4 5 6\n", "line 1: \"v\" is not a number"},
        {"face after a position", "v 0 0 0 f 1 1 1\n", "line 1: \"f\" is not a number"},
        {"two numbers for a position", kTriangle + "v 1 2\n",
         "line 5: a position needs three numbers"},
        {"bare v", "v\n", "line 1: a position needs three numbers"},
        {"two numbers for a normal", "vn 0 1\n", "line 1: a normal needs three numbers"},
        {"texture coordinate without numbers", "vt\n",
         "line 1: a texture coordinate needs one to three numbers"},
        {"texture coordinate with a word", "vt 0.5 x\n", "line 1: \"x\" is not a number"},
        {"parameter-space vertex", kTriangle + "vp 0.5 0.5\n",
         "line 5: \"vp\" statements are not read"},
        {"face of two corners", kTriangle + "f 1 2\n", "line 5: a face needs three corners"},
        {"face keyword alone", kTriangle + "f", "line 5: a face needs three corners"},
        {"word after the corners", kTriangle + "f 1 2 3 x\n", "line 5: \"x\" is not a face corner"},
        {"face without numbers", kTriangle + "f a b c\n", "line 5: \"a\" is not a face corner"},
        {"first corner with four parts", kTriangle + "f 1/1/1/1 2 3\n",
         "line 5: \"1/1/1/1\" is not a face corner"},
        {"first corner with a trailing slash", kTriangle + "f 1/1/ 2 3\n",
         "line 5: \"1/1/\" is not a face corner"},
        // A later corner may leave out the end of the first corner's form, nothing else.
        {"normal corner in a full face", kTriangle + "vt 0 0\nvn 0 0 1\nf 1/1/1 2//1 3/1/1\n",
         "line 7: \"2//1\" is not a face corner"},
        {"texture corner in a position face", kTriangle + "vt 0 0\nf 1 2/1 3\n",
         "line 6: \"2/1\" is not a face corner"},
        {"full corner in a texture face", kTriangle + "vt 0 0\nvn 0 0 1\nf 1/1 2/1/1 3/1\n",
         "line 7: \"2/1/1\" is not a face corner"},
        {"corner past the positions", kTriangle + "f 1 2 4\n",
         "line 5: corner \"4\" names a position the file does not define"},
        {"corner zero", kTriangle + "f 0 1 2\n",
         "line 5: corner \"0\" names a position the file does not define"},
        {"relative corner before the first position", "v 0 0 0\nv 1 0 0\nf -1 -2 -3\nv 0 1 0\n",
         "line 3: corner \"-3\" names a position the file does not define"},
        // A frame cut short while it was written.
        {"cut in a position", kTriangle + "v 0.5 1.", "line 5: a position needs three numbers"},
        {"cut in a face", kTriangle + "f 1 2", "line 5: a face needs three corners"},
        {"cut in a corner", kTriangle + "vn 0 0 1\nf 1//1 2//1 3/",
         "line 6: \"3/\" is not a face corner"},
        // Messages show any byte and cut long words; line numbers count every line.
        {"NUL byte in a number", bytes("v 1 2\0 3\n"), "line 1: \"2\\x00\" is not a number"},
        {"long word", "v 1 2 " + std::string(60, 'z') + "\n",
         "line 1: \"" + std::string(40, 'z') + "...\" is not a number"},
        {"after a megabyte comment and CRLF line ends",
         "v 0 0 0\r\n" + oneMbComment + "v 1 0 0\r\nv 0 1 0 ,\r\n",
         "line 4: \",\" is not a number"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        ObjIO io;
        EXPECT_FALSE(loadText(io, c.text));
        EXPECT_EQ(io.getMessage(), c.message);
        std::vector<const char*> names;
        EXPECT_FALSE(io.getAttributeNames(names));
    }
}

TEST(ObjIOBadInput, MessagesOfFilesThatCannotBeReadAndNoneAfterSuccess) {
    ObjIO io;
    EXPECT_FALSE(io.load((testing::TempDir() + "objio_no_such_file.obj").c_str()));
    EXPECT_EQ(io.getMessage(), "the file cannot be opened");
    EXPECT_FALSE(io.load(nullptr));
    EXPECT_EQ(io.getMessage(), "no file name");
#ifndef _WIN32
    // A directory opens here but cannot be read as text.
    EXPECT_FALSE(io.load(testing::TempDir().c_str()));
    EXPECT_EQ(io.getMessage(), "the file cannot be read");
#endif
    EXPECT_TRUE(loadText(io, kTriangle));
    EXPECT_EQ(io.getMessage(), "");
}

// Words and lines are read whole, whatever their length.
TEST(ObjIOBadInput, LongWordsAndLinesAreReadWhole) {
    ObjIO io;
    // A 200-character statement word beginning with "s" names no group: it selects "default".
    ASSERT_TRUE(loadText(io, kTriangle + "s" + std::string(199, 'x') + "\nf 1 2 3\n"));
    EXPECT_EQ(groupNamesOf(io, SMOOTHING_GROUP), (Strings{"default"}));

    // A 200-character group name on an "s" line is kept whole.
    ASSERT_TRUE(loadText(io, kTriangle + "s " + std::string(200, 'a') + "\nf 1 2 3\n"));
    EXPECT_EQ(groupNamesOf(io, SMOOTHING_GROUP), (Strings{std::string(200, 'a'), "default"}));
}

TEST(ObjIOBadInput, CrlfLineEndsReadLikeLineFeeds) {
    const std::string lf =
        "# square\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 1\nvn 0 0 1\n"
        "s 1\nf 1/1/1 2/2/1 3/2/1 4/1/1\ns off\nf 1//1 3//1 4//1\nvt 0.5 0.5 0.5\n";
    std::string crlf;
    for (char ch : lf) crlf += (ch == '\n') ? std::string("\r\n") : std::string(1, ch);
    ObjIO a;
    ObjIO b;
    ASSERT_TRUE(loadText(a, lf));
    ASSERT_TRUE(loadText(b, crlf));
    EXPECT_EQ(attributeOf(a, VERTEX_POSITION), attributeOf(b, VERTEX_POSITION));
    EXPECT_EQ(attributeOf(a, VERTEX_NORMAL), attributeOf(b, VERTEX_NORMAL));
    EXPECT_EQ(attributeOf(a, TEX_COORD0), attributeOf(b, TEX_COORD0));
    EXPECT_EQ(texCoordStrideOf(b), 12u);
    EXPECT_EQ(groupNamesOf(b, SMOOTHING_GROUP), (Strings{"1", "default"}));
    const std::vector<TriInfo> ta = trianglesOf(a);
    const std::vector<TriInfo> tb = trianglesOf(b);
    ASSERT_EQ(ta.size(), 3u);
    ASSERT_EQ(tb.size(), ta.size());
    for (size_t i = 0; i < ta.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::memcmp(&ta[i], &tb[i], sizeof(TriInfo)), 0);
    }
}

struct IndexCase {
    const char* name;
    const char* face;
    bool loads;
    int32_t texCoord;  // of the first corner, when the load succeeds
    int32_t normal;
};

// Numbers at and past the 32-bit limits: an undefined position fails the load; texture and
// normal indices are kept (clamped to 32 bits) and mean "no usable value" downstream.
TEST(ObjIOBadInput, ExtremeIndexValues) {
    const std::vector<IndexCase> cases = {
        {"largest position", "f 2147483647 1 2", false, 0, 0},
        {"smallest position", "f -2147483648 1 2", false, 0, 0},
        {"position past 32 bits does not wrap", "f 4294967297 1 2", false, 0, 0},
        {"negative position past 32 bits", "f -4294967295 1 2", false, 0, 0},
        {"position zero", "f 0 1 2", false, 0, 0},
        {"relative position before the first", "f -4 1 2", false, 0, 0},
        {"position one past the last", "f 4 1 2", false, 0, 0},
        {"largest normal", "f 1//2147483647 2//1 3//1", true, -1, 2147483646},
        {"smallest normal", "f 1//-2147483648 2//1 3//1", true, -1, 2 + INT32_MIN},
        {"largest texture coordinate", "f 1/2147483647 2/1 3/1", true, 2147483646, -1},
        {"smallest texture coordinate", "f 1/-2147483648 2/1 3/1", true, 1 + INT32_MIN, -1},
        {"normal past 32 bits", "f 1//99999999999 2//1 3//1", true, -1, 2147483646},
        {"negative normal past 32 bits", "f 1//-99999999999 2//1 3//1", true, -1, 2 + INT32_MIN},
        {"number past 64 bits", "f 1/1/999999999999999999999999 2/1/1 3/1/1", true, 0, 2147483646},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        ObjIO io;
        ASSERT_EQ(loadText(io, positionLines(3) + "vt 0 0\nvn 0 0 1\nvn 0 1 0\n" + c.face + "\n"),
                  c.loads);
        if (!c.loads) continue;
        const std::vector<TriInfo> triangles = trianglesOf(io);
        ASSERT_EQ(triangles.size(), 1u);
        EXPECT_EQ(triangles[0].texCoordIndex[0], c.texCoord);
        EXPECT_EQ(triangles[0].normalIndex[0], c.normal);
        expectConsistent(io);
    }
}

// Floats are stored as "%f" reads them: out-of-range magnitudes become infinities, "nan"
// and "inf" their IEEE values, too-small magnitudes zero.
TEST(ObjIOBadInput, ExtremeFloatValues) {
    ObjIO io;
    ASSERT_TRUE(loadText(io,
                         "v 1e40 -1e40 nan\nv inf -inf 1e-50\nvn -nan infinity 0\n"
                         "vt 1e40 nan\nf 1/1/1 2/1/1 2/1/1\n"));
    const std::vector<float> p = attributeOf(io, VERTEX_POSITION);
    ASSERT_EQ(p.size(), 6u);
    EXPECT_TRUE(std::isinf(p[0]) && p[0] > 0);
    EXPECT_TRUE(std::isinf(p[1]) && p[1] < 0);
    EXPECT_TRUE(std::isnan(p[2]));
    EXPECT_TRUE(std::isinf(p[3]) && p[3] > 0);
    EXPECT_TRUE(std::isinf(p[4]) && p[4] < 0);
    EXPECT_EQ(p[5], 0.0f);
    const std::vector<float> n = attributeOf(io, VERTEX_NORMAL);
    ASSERT_EQ(n.size(), 3u);
    EXPECT_TRUE(std::isnan(n[0]));
    EXPECT_TRUE(std::isinf(n[1]) && n[1] > 0);
    // Such "vt" lines count no floats for the component count, which stays 2.
    EXPECT_EQ(texCoordStrideOf(io), 8u);
    const std::vector<float> t = attributeOf(io, TEX_COORD0);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_TRUE(std::isinf(t[0]));
    EXPECT_TRUE(std::isnan(t[1]));
    expectConsistent(io);
}

// Whatever the bytes, a load either fails or gives a consistent result.
TEST(ObjIOBadInput, RandomBytes) {
    std::mt19937 random(20240611u);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string data(1 + random() % 3000, '\0');
        for (char& b : data) b = static_cast<char>(random() & 0xFF);
        ObjIO io;
        if (loadText(io, data)) expectConsistent(io);
    }
}

// Random sequences of OBJ-like words reach far more of the grammar than random bytes.
TEST(ObjIOBadInput, RandomStatementSoup) {
    const std::vector<std::string> words = {
        "v",
        "vn",
        "vt",
        "f",
        "s",
        "off",
        "g",
        "#",
        "1",
        "2",
        "3",
        "-1",
        "-2",
        "0",
        "1/1",
        "2/2/2",
        "3//1",
        "-1/-1/-1",
        "1/",
        "//",
        "/",
        "0.5",
        "-0.25",
        "1e40",
        "nan",
        "inf",
        "x",
        "vp",
        "usemtl",
        "o",
        "2147483647",
        "-2147483648",
        "1/2147483647",
        "\r",
        "\0",
        std::string(130, 'q'),
        std::string(140, '#'),
    };
    const std::vector<std::string> gaps = {" ", " ", " ", "\n", "\t", "\r\n", ""};
    std::mt19937 random(77u);
    int loaded = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string text = positionLines(1 + random() % 4);
        const int count = 1 + random() % 60;
        for (int i = 0; i < count; ++i) {
            const std::string& word = words[random() % words.size()];
            if (word == "vp" && random() % 4 != 0) continue;  // keep most files loadable
            text += word + gaps[random() % gaps.size()];
        }
        ObjIO io;
        if (loadText(io, text)) {
            ++loaded;
            expectConsistent(io);
        }
    }
    EXPECT_GT(loaded, 40);  // the invariants were checked on a fair share of the files
}

}  // namespace
