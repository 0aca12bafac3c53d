// The inputs users meet, in one table: each row is a frame file and attribute values, and the
// outcome the node gives for them: a defined mesh, or a clear rejection that shows the node's
// message and keeps the mesh that was shown before.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "SceneFixture.h"

namespace {

const char kReadError[] = "// Error: Problems on ReadFile! (file empty ?) //";
const char kNoFilename[] = "// Warning: No Filename for ObjLoad //";

// The mesh every row starts from: a strip of five triangles.
const int kPreviousTriangles = 5;

std::string triangle(const char* lineEnd = "\n") {
    const std::string e = lineEnd;
    return "v 0 0 0" + e + "v 1 0 0" + e + "v 0 1 0" + e + "f 1 2 3" + e;
}

// Three vertices, then one face with the given corners.
std::string faceWith(const std::string& corners) {
    return "v 0 0 0\nv 1 0 0\nv 0 1 0\nf " + corners + "\n";
}

// Puts the little-endian byte order mark first and a zero byte after each character, which is
// right only for ASCII input. Read as bytes, no line then starts with a plain statement word.
std::string utf16le(const std::string& text) {
    std::string out = "\xff\xfe";
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

std::string garbage() {
    // High bytes and control codes only: nothing a reader could take for a statement.
    std::string out;
    // A fixed start value and unsigned arithmetic, which wraps modulo 2^32, give the same bytes on
    // each run.
    uint32_t state = 2009u;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1664525u + 1013904223u;
        // Setting the top bit lifts the state's high byte into 0x80 to 0xFF: 0x41 ('A') becomes
        // 0xC1, so no ASCII letter, digit or space can occur.
        const unsigned char byte = static_cast<unsigned char>(0x80 | (state >> 24));
        out += static_cast<char>(i % 61 == 60 ? '\n' : byte);
    }
    return out;
}

// Writes a single face with its corners on the unit circle. Split into triangles, n corners give n
// - 2, so the 1000-corner row expects 998.
std::string polygon(int corners) {
    std::string text;
    for (int i = 0; i < corners; ++i) {
        const double angle = 2.0 * M_PI * i / corners;
        text +=
            "v " + std::to_string(std::cos(angle)) + " " + std::to_string(std::sin(angle)) + " 0\n";
    }
    text += "f";
    for (int i = 1; i <= corners; ++i) text += " " + std::to_string(i);
    return text + "\n";
}

// Node settings for a row. The defaults select frame 1 at time 1, so "seq#.obj" becomes
// "seq1.obj"; a row changes only what it is about.
struct Attributes {
    std::string fileName = "seq#.obj";  // inside the test's folder
    std::string paddingChar = "#";
    bool leadingZeros = false;
    int paddingSize = 0;
    int start = 1, stop = 1, display = 1;
    double time = 1.0;
    bool caching = false;
};

// Rows are filled by position, so the order of the fields matters. A reason is given only where
// the reader adds a second message; elsewhere it stays empty and one message at most is expected.
struct Row {
    const char* what;
    bool writeFile;
    std::string content;
    std::string frameFile;  // the name the node should read, in the folder
    Attributes attributes;
    int triangles;        // of the mesh shown after the evaluation
    std::string message;  // the first message shown, or empty for none
    std::string reason = std::string();  // the reader's, shown after it with the file's name
};

Attributes with(void (*change)(Attributes&)) {
    Attributes a;
    change(a);
    return a;
}

// A row with this count must leave the old mesh in place, and its vertex count is checked as well.
// A row that shows its own mesh therefore must not give five triangles; those here give 1, 2 or
// 998.
const int kKept = kPreviousTriangles;

std::vector<Row> rows() {
    // 1 << 20 is 1,048,576 characters on a single line, which a reader with a smaller fixed line
    // buffer would split or cut.
    const std::string oneMbLine = "# " + std::string(1 << 20, 'a') + "\n";
    return {
        // Files that hold no mesh.
        {"missing file", false, "", "seq1.obj", {}, kKept, kReadError},
        {"empty file", true, "", "seq1.obj", {}, kKept, kReadError},
        {"whitespace only", true, " \t\n\r\n   \n\n", "seq1.obj", {}, kKept, kReadError},
        {"binary garbage",
         true,
         garbage(),
         "seq1.obj",
         {},
         kKept,
         kReadError,
         "the file has no faces"},
        {"UTF-16 text",
         true,
         utf16le(triangle()),
         "seq1.obj",
         {},
         kKept,
         kReadError,
         "the file has no faces"},
        {"truncated inside the face statement",
         true,
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nf",
         "seq1.obj",
         {},
         kKept,
         kReadError,
         "line 4: a face needs three corners"},
        // Text that is read as it stands.
        {"NUL bytes in a comment",
         true,
         std::string("v 0 0 0\nv 1 0 0\n# a\0b\0\0c\nv 0 1 0\nf 1 2 3\n", 42),
         "seq1.obj",
         {},
         1,
         ""},
        {"CRLF line ends", true, triangle("\r\n") + "f 1 3 2\r\n", "seq1.obj", {}, 2, ""},
        {"no final line end", true, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3", "seq1.obj", {}, 1, ""},
        {"a 1 MB comment line", true, oneMbLine + triangle(), "seq1.obj", {}, 1, ""},
        {"a 1,000-corner face", true, polygon(1000), "seq1.obj", {}, 998, ""},
        {"4-float vt lines",
         true,
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0 0 1\nvt 1 0 0 1\nvt 0 1 0 1\nf 1/1 2/2 3/3\n",
         "seq1.obj",
         {},
         1,
         ""},
        {"a face before its vertices",
         true,
         "f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\n",
         "seq1.obj",
         {},
         1,
         ""},
        // A frame cut short while it was written is refused, not shown as other geometry.
        {"truncated inside the last vertex line",
         true,
         "v 0 0 0\nv 1 0 0\nf 1 2 3\nv 0 1",
         "seq1.obj",
         {},
         kKept,
         kReadError,
         "line 4: a position needs three numbers"},
        // Faces whose corners name no vertex of the file.
        {"index past the end",
         true,
         faceWith("1 2 4"),
         "seq1.obj",
         {},
         kKept,
         kReadError,
         "line 4: corner \"4\" names a position the file does not define"},
        {"index 0",
         true,
         faceWith("0 1 2"),
         "seq1.obj",
         {},
         kKept,
         kReadError,
         "line 4: corner \"0\" names a position the file does not define"},
        {"index at the 32-bit limit",
         true,
         faceWith("1 2 2147483647"),
         "seq1.obj",
         {},
         kKept,
         kReadError,
         "line 4: corner \"2147483647\" names a position the file does not define"},
        {"index one past the 32-bit limit",
         true,
         faceWith("1 2 2147483648"),
         "seq1.obj",
         {},
         kKept,
         kReadError,
         "line 4: corner \"2147483648\" names a position the file does not define"},
        {"index that wraps to 2 in 32 bits",
         true,
         faceWith("1 2 4294967298"),
         "seq1.obj",
         {},
         kKept,
         kReadError,
         "line 4: corner \"4294967298\" names a position the file does not define"},
        {"index at the negative 32-bit limit",
         true,
         faceWith("1 2 -2147483648"),
         "seq1.obj",
         {},
         kKept,
         kReadError,
         "line 4: corner \"-2147483648\" names a position the file does not define"},
        {"relative references before the first vertex",
         true,
         faceWith("-1 -2 -4"),
         "seq1.obj",
         {},
         kKept,
         kReadError,
         "line 4: corner \"-4\" names a position the file does not define"},
        {"texture index at the 32-bit limit",
         true,
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/2147483647 3/1\n",
         "seq1.obj",
         {},
         1,
         ""},
        // Statements and numbers the reader does not take.
        {"vp vertices",
         true,
         "vp 0.5 0.5\n" + triangle(),
         "seq1.obj",
         {},
         kKept,
         kReadError,
         "line 1: \"vp\" statements are not read"},
        {"a face before any vertex statement of the file",
         true,
         "f 1 2 3\n",
         "seq1.obj",
         {},
         kKept,
         kReadError,
         "line 1: corner \"1\" names a position the file does not define"},
        {"a coordinate of 1e40",
         true,
         "v 1e40 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
         "seq1.obj",
         {},
         kKept,
         kReadError,
         "a position, normal or texture coordinate is not a finite number"},
        {"a coordinate that is nan",
         true,
         "v nan 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
         "seq1.obj",
         {},
         kKept,
         kReadError,
         "a position, normal or texture coordinate is not a finite number"},
        // Attribute values.
        {"an empty padding character names the same file for every frame", true, triangle(),
         "seq1.obj", with([](Attributes& a) { a.paddingChar = ""; }), kKept, kReadError},
        {"an empty file name", true, triangle(), "seq1.obj",
         with([](Attributes& a) { a.fileName = ""; }), kKept, kNoFilename},
        {"padding size -5", true, triangle(), "seq1.obj", with([](Attributes& a) {
             // Padding is switched on so that the size is in play. A negative size adds no zeros,
             // and the name is still seq1.obj.
             a.leadingZeros = true;
             a.paddingSize = -5;
         }),
         1, ""},
        {"padding size 1,000,000 gives a name no file system takes", true, triangle(), "seq1.obj",
         with([](Attributes& a) {
             // seq1.obj exists, but the padded name is about a million characters long and cannot
             // be opened, so the outcome equals that of a missing file.
             a.leadingZeros = true;
             a.paddingSize = 1000000;
         }),
         kKept, kReadError},
        {"frame numbers above two thousand million, cached", true, triangle(), "seq2100000000.obj",
         with([](Attributes& a) {
             // Time 1 is the first displayed time and maps to start, giving frame 2100000000. The
             // row asks that the frame is shown with caching on, not that it is stored.
             a.start = 2100000000;
             a.stop = 2147483647;
             a.caching = true;
         }),
         1, ""},
        {"a range whose end lies past the 32-bit limit", true, triangle(), "seq0.obj",
         with([](Attributes& a) {
             // The first displayed time maps to start, so frame 0 is read. The last would be
             // 2147483000 + 2147483647 = 4294966647, beyond a 32-bit integer, so a range check
             // done in 32 bits could wrap and miss the frame.
             a.start = 0;
             a.stop = 2147483647;
             a.display = 2147483000;
             a.time = 2147483000.0;
         }),
         1, ""},
        {"a time of -0.5 is frame 0's", true, triangle(), "seq0.obj", with([](Attributes& a) {
             // Truncation toward zero turns -0.5 into 0, which is in the range. Rounding down
             // would give -1, before the first displayed time, and the previous mesh would stay.
             a.start = 0;
             a.stop = 5;
             a.display = 0;
             a.time = -0.5;
         }),
         1, ""},
        {"a time before the played range shows nothing new and says nothing", true, triangle(),
         "seq1.obj", with([](Attributes& a) { a.time = 0.0; }), kKept, ""},
    };
}

// The rows run one after another in the same scene, so each has to begin from a known mesh and an
// empty message log.
class BadInput : public QuorlinScene {
  protected:
    // The node shows the five-triangle strip from a file outside the sequence.
    void showPreviousMesh() {
        writeText(folder.path() + "previous.obj", stripObj(kPreviousTriangles));
        caching(false);
        // Range, display start and time are all 0, so frame 0 is shown, and with an empty padding
        // character the name is used as it stands.
        sequence(folder.path() + "previous.obj", "", false, 0, 0, 0, 0);
        setTime(0.0);
        ASSERT_EQ(meshTriangles(), kPreviousTriangles);
        previousVertices = meshVertices();
        // Cleared last, so that messages from this setup are not taken for the row's.
        mayaapi::MessageLog::clear();
    }
    int previousVertices = 0;
};

TEST_F(BadInput, EachInputGivesItsMeshOrARejectionThatKeepsThePreviousMesh) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.what);
        // Files of earlier rows go first, as a leftover seq1.obj could give a later row a mesh it
        // should not find. This also removes previous.obj, which showPreviousMesh then writes
        // anew.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove(entry.path());
        showPreviousMesh();
        if (row.writeFile) writeText(folder.path() + row.frameFile, row.content);

        const Attributes& a = row.attributes;
        caching(a.caching);
        // An empty name is passed on without the folder; with it, the node would get a non-empty
        // path and the no-filename case would not be reached.
        sequence(a.fileName.empty() ? "" : folder.path() + a.fileName, a.paddingChar,
                 a.leadingZeros, a.paddingSize, a.start, a.stop, a.display);
        setTime(a.time);
        // Asking for the mesh evaluates the node, so the messages are read only afterwards.
        EXPECT_EQ(meshTriangles(), row.triangles);
        const std::vector<std::string> shown = messages();
        if (row.message.empty()) {
            EXPECT_TRUE(shown.empty()) << shown.front();
        } else {
            // The whole list is compared, so a missing, additional or reordered message fails. The
            // reader's line carries the full path of the frame file.
            std::vector<std::string> expected = {row.message};
            if (!row.reason.empty()) {
                expected.push_back("// Error: " + folder.path() + row.frameFile + ": " +
                                   row.reason + " //");
            }
            EXPECT_EQ(shown, expected);
        }
        if (row.triangles == kKept) {
            EXPECT_EQ(meshVertices(), previousVertices);
        }
    }
}

}  // namespace
