/*
 * Checks the rules that turn a scene time into a frame number and then into a file name. A time is
 * truncated to a whole number, shifted from the display start into the start..stop range, and
 * mapped to kNoFrame when it falls outside. The frame number becomes text, with optional zero
 * padding, and that text is placed between the pieces of a file name. Much of the testing is at
 * the limits: 32-bit extremes, NaN and infinite times, and padding or piece counts that would make
 * names enormous.
 */
#include "FrameRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kNo = FrameRules::kNoFrame;

// One row for the two table-driven mapping tests. The fields follow the order start, stop,
// display, while mapFrame takes the time first.
struct MappingCase {
    int32_t start, stop, display;
    double time;
    int32_t frame;
};

}  // namespace

TEST(FrameMapping, MapsSceneTimesIntoThePlayedRange) {
    // A shown time gives start + (truncated time - display), provided the result does not pass
    // stop. With 0..10 shown from 20, time 25 gives 0 + (25 - 20) = 5; with display -5, time -1.7
    // truncates to -1 and gives frame 4.
    const MappingCase cases[] = {
        // 1..100 shown from 1
        {1, 100, 1, 1, 1},
        {1, 100, 1, 50, 50},
        {1, 100, 1, 100, 100},
        {1, 100, 1, 0, kNo},
        {1, 100, 1, 101, kNo},
        // 0..10 shown from 20
        {0, 10, 20, 20, 0},
        {0, 10, 20, 25, 5},
        {0, 10, 20, 30, 10},
        {0, 10, 20, 19, kNo},
        {0, 10, 20, 31, kNo},
        // a single frame
        {5, 5, 1, 1, 5},
        {5, 5, 1, 0, kNo},
        {5, 5, 1, 2, kNo},
        // fractional times are truncated toward zero
        {1, 100, 1, 12.9, 12},
        {1, 100, 1, 10.7, 10},
        {1, 100, 1, 100.99, 100},
        {1, 100, 1, 0.99, kNo},
        {0, 10, 0, -0.5, 0},
        {0, 10, 0, -1.0, kNo},
        {0, 10, -5, -1.7, 4},
        // all defaults: only time 0 shows frame 0
        {0, 0, 0, 0, 0},
        {0, 0, 0, 1, kNo},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start " << c.start << " stop " << c.stop
                                          << " display " << c.display << " time " << c.time);
        EXPECT_EQ(FrameRules::mapFrame(c.time, c.start, c.stop, c.display), c.frame);
    }
}

TEST(FrameMapping, StopBelowStartMapsNoTime) {
    for (int t = -10; t <= 20; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(FrameRules::mapFrame(t, 5, 3, 1), kNo);
        // In wrapping 32-bit arithmetic kMin - kMax would come out as 1, making this empty range
        // look two frames long. Times 0 and 1, both within the loop, would then show a frame.
        EXPECT_EQ(FrameRules::mapFrame(t, kMax, kMin, 0), kNo);
    }
}

TEST(FrameMapping, ExtremeAttributeValuesNeitherOverflowNorWrap) {
    // The full range kMin..kMax spans 4294967295 steps, so the offsets need more than 32 bits.
    // Shown from 0, time 2147483647 is that many steps past kMin, which lands on frame -1.
    const MappingCase cases[] = {
        // stop - start and display + (stop - start) do not fit 32 bits
        {kMin, kMax, 0, 0, kMin},
        {kMin, kMax, 0, 100, kMin + 100},
        {kMin, kMax, kMin, -2147483648.0, kMin},
        {kMin, kMax, kMin, 2147483647.0, kMax},
        {kMin, kMax, 0, 2147483647.0, -1},
        {0, kMax, kMax, 2147483647.0, 0},
        {0, kMax, 1, 2147483647.0, kMax - 1},
        {kMax, kMax, kMin, -2147483648.0, kMax},
        {kMax, kMax, kMin, -2147483647.0, kNo},
        {kMin, kMin, kMax, 2147483647.0, kMin},
        {kMax - 1, kMax, kMax, 2147483647.0, kMax - 1},
        // times whose whole part does not fit 32 bits
        {0, 10, kMax, 2147483648.0, kNo},
        {0, 10, kMin, -2147483649.0, kNo},
        {0, kMax, 0, 1e300, kNo},
        {0, kMax, kMin, -1e300, kNo},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start " << c.start << " stop " << c.stop
                                          << " display " << c.display << " time " << c.time);
        EXPECT_EQ(FrameRules::mapFrame(c.time, c.start, c.stop, c.display), c.frame);
    }
}

TEST(FrameMapping, TimesThatAreNotNumbersShowNoFrame) {
    const double odd[] = {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (double time : odd) {
        SCOPED_TRACE(time);
        EXPECT_EQ(FrameRules::mapFrame(time, kMin, kMax, 0), kNo);
        int32_t t = 77;
        // Converting NaN, an infinity or an out-of-range double to int32_t is undefined in C++, so
        // such times must be refused before the cast. The 77 shows that a refusal leaves the
        // output untouched.
        EXPECT_FALSE(FrameRules::truncateTime(time, t));
        EXPECT_EQ(t, 77);
    }
}

TEST(FrameMapping, EveryPlayedRangeStartsAtDisplayAndEndsAtStop) {
    // Ranges of every size and position, extremes included: the first shown time gives start, the
    // last gives stop, and the times just outside give no frame.
    const int32_t values[] = {kMin, kMin + 1, -1000, -1, 0, 1, 7, 1000, kMax - 1, kMax};
    for (int32_t start : values)
        for (int32_t stop : values)
            for (int32_t display : values) {
                if (stop < start) continue;
                SCOPED_TRACE(::testing::Message()
                             << "start " << start << " stop " << stop << " display " << display);
                EXPECT_EQ(FrameRules::mapFrame(display, start, stop, display), start);
                // For display kMin the preceding time lies below the 32-bit range; the
                // extreme-value table has its own row for that.
                if (display > kMin) {
                    EXPECT_EQ(FrameRules::mapFrame(display - 1.0, start, stop, display), kNo);
                }
                // Widened before subtracting, since both the range length and its end on the time
                // line can exceed 32 bits.
                const int64_t last = int64_t{display} + (int64_t{stop} - start);
                // An end beyond kMax can't be reached by any 32-bit time: 0..kMax shown from 1
                // would end at 2147483648. When last is kMax itself, last + 1 no longer fits 32
                // bits and must still give no frame.
                if (last <= kMax) {
                    EXPECT_EQ(FrameRules::mapFrame(static_cast<double>(last), start, stop, display),
                              stop);
                    EXPECT_EQ(
                        FrameRules::mapFrame(static_cast<double>(last + 1), start, stop, display),
                        kNo);
                }
            }
}

TEST(FrameMapping, TruncatesTimesTowardZero) {
    const struct {
        double time;
        int32_t t;
    } cases[] = {{0.0, 0},
                 {10.7, 10},
                 {-0.5, 0},
                 {-1.7, -1},
                 {12.9, 12},
                 {-0.0, 0},
                 {2147483647.9, kMax},
                 {-2147483648.9, kMin}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        int32_t t = 99;
        EXPECT_TRUE(FrameRules::truncateTime(c.time, t));
        EXPECT_EQ(t, c.t);
    }
    int32_t t = 99;
    EXPECT_FALSE(FrameRules::truncateTime(2147483648.0, t));
    EXPECT_FALSE(FrameRules::truncateTime(-2147483649.0, t));
    EXPECT_EQ(t, 99);
}

TEST(FrameText, PadsWithLeadingZerosOnlyWhenAsked) {
    // size is a minimum width, not a limit: 12 padded to 4 gives 0012, while a size at or below
    // the digit count, including zero and negatives, changes nothing. The kMin row would overflow
    // if the digit count were subtracted from size in 32 bits.
    const struct {
        int32_t frame;
        bool zeros;
        int32_t size;
        const char* text;
    } cases[] = {
        {12, false, 0, "12"},
        {12, false, 4, "12"},
        {12, true, 4, "0012"},
        {12, true, 2, "12"},
        {12, true, 1, "12"},
        {12, true, 0, "12"},
        {12, true, -3, "12"},
        {12, true, kMin, "12"},
        {0, true, 3, "000"},
        {0, false, 3, "0"},
        {999999999, true, 10, "0999999999"},
        // ten digits and more keep every digit
        {1234567890, false, 0, "1234567890"},
        {kMax, false, 0, "2147483647"},
        {kMax, true, 12, "002147483647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frame << " zeros " << c.zeros << " size " << c.size);
        EXPECT_EQ(FrameRules::frameText(c.frame, c.zeros, c.size), c.text);
    }
}

TEST(FrameText, HugePaddingStopsAtTheLongestUsefulText) {
    for (int32_t size :
         {FrameRules::kMaxFrameTextLength, FrameRules::kMaxFrameTextLength + 1, kMax}) {
        SCOPED_TRACE(size);
        const std::string text = FrameRules::frameText(7, true, size);
        // Fatal on failure, because back() below requires a non-empty string.
        ASSERT_EQ(text.size(), static_cast<size_t>(FrameRules::kMaxFrameTextLength));
        EXPECT_EQ(text.back(), '7');
        // The first character other than 0 is the last one, so everything before the 7 is padding.
        EXPECT_EQ(text.find_first_not_of('0'), text.size() - 1);
    }
}

TEST(FileNamePieces, FrameTextStandsBetweenEveryTwoPieces) {
    // n pieces leave n - 1 gaps, each filled with the same frame text. A single piece therefore
    // shows no frame number at all, and an empty list gives an empty name.
    const struct {
        std::vector<std::string> pieces;
        const char* frame;
        const char* name;
    } cases[] = {
        {{"walk", ".obj"}, "12", "walk12.obj"},
        {{"walk", ".obj"}, "0012", "walk0012.obj"},
        {{"a", "b", "c.obj"}, "3", "a3b3c.obj"},
        {{"/seq/run", ".obj"}, "000", "/seq/run000.obj"},
        {{"walk.obj"}, "12", "walk.obj"},
        {{}, "12", ""},
        {{"walk", ".obj"}, "1234567890", "walk1234567890.obj"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FrameRules::joinPieces(c.pieces, c.frame), c.name);
    }
}

TEST(FileNamePieces, ManyPiecesWithALongFrameTextStayBounded) {
    // A name of many separators with the longest padding: in full it would be 20,000 copies of
    // the frame text (80 MB, and far more for longer names), enough to exhaust a 32-bit host.
    const std::vector<std::string> pieces(20001, "a");
    const std::string text = FrameRules::frameText(7, true, FrameRules::kMaxFrameTextLength);
    const std::string name = FrameRules::joinPieces(pieces, text);
    // Joining stops once the name has passed the bound, so an overlong name is still recognizable
    // by its size. The overshoot is at most one frame text plus one piece, here a single
    // character.
    EXPECT_GT(name.size(), FrameRules::kMaxFileNameLength);
    EXPECT_LE(name.size(), FrameRules::kMaxFileNameLength + text.size() + 1);
    // What was built before stopping is the true beginning of the name: first piece, frame text,
    // second piece.
    EXPECT_EQ(name.compare(0, 1 + text.size() + 1, "a" + text + "a"), 0);
    // Names below the bound are built in full.
    const std::vector<std::string> few(3, "walk");
    EXPECT_EQ(FrameRules::joinPieces(few, text), "walk" + text + "walk" + text + "walk");
}
