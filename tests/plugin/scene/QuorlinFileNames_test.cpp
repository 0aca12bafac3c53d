#include <gtest/gtest.h>

#include <string>

#include "SceneFixture.h"

// Each case puts one file, under the name the rules should give, into an empty folder and shows
// the frame: the mesh appears only when the node built exactly that name.
TEST_F(QuorlinScene, FileNamesFollowTheNumberingRules) {
    const struct {
        const char* pattern;
        const char* paddingChar;
        bool leadingZeros;
        int paddingSize;
        int frame;
        const char* file;
    } cases[] = {
        {"walk_.obj", "_", false, 0, 12, "walk12.obj"},
        {"walk_.obj", "_", false, 4, 12, "walk12.obj"},
        {"walk_.obj", "_", true, 4, 12, "walk0012.obj"},
        {"walk_.obj", "_", true, 2, 12, "walk12.obj"},
        {"walk_.obj", "_", true, -3, 12, "walk12.obj"},
        {"walk_.obj", "_", true, 3, 0, "walk000.obj"},
        {"walk_.obj", "_", false, 3, 0, "walk0.obj"},
        {"a_b_c.obj", "_", false, 0, 3, "a3b3c.obj"},
        {"walk.obj", "_", true, 4, 7, "walk.obj"},
        {"walk.#.obj", "#", true, 4, 24, "walk.0024.obj"},
        // only the first character of PaddingChar counts
        {"walk.#.obj", "#_", false, 0, 8, "walk.8.obj"},
        // no padding character: the name is taken whole
        {"walk_.obj", "", true, 4, 5, "walk_.obj"},
        // runs of separators and a separator at the end give no empty piece; the folder before
        // the name is a piece of its own
        {"walk__.obj", "_", false, 0, 5, "walk5.obj"},
        {"walk.obj_", "_", false, 0, 5, "walk.obj"},
        {"_walk.obj", "_", false, 0, 5, "5walk.obj"},
        // every digit of a long frame number is kept
        {"walk_.obj", "_", false, 0, 1234567890, "walk1234567890.obj"},
        {"walk_.obj", "_", true, 12, 2147483647, "walk002147483647.obj"},
    };
    int triangles = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.pattern << " '" << c.paddingChar << "' zeros " << c.leadingZeros
                     << " size " << c.paddingSize << " frame " << c.frame);
        TempFolder here;
        ASSERT_TRUE(here.ok());
        writeText(here / c.file, stripObj(++triangles));
        // Frame c.frame is the only frame, shown at time 1.
        sequence(here / c.pattern, c.paddingChar, c.leadingZeros, c.paddingSize, c.frame, c.frame,
                 1);
        setTime(1);
        EXPECT_EQ(meshTriangles(), triangles);
        EXPECT_TRUE(messages().empty());
        mayaapi::MessageLog::clear();
    }
}
