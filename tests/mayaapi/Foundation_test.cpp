/*
 * Checks the basic value types of the API: status codes, strings, string splitting, arrays, type
 * ids and times. Larger checks run a table of rows through one loop, with SCOPED_TRACE naming the
 * row in a failure message. The tests share nothing but the UI time unit, a process-wide setting
 * that the last test changes and then puts back to film.
 */
#include <gtest/gtest.h>
#include <maya/MFloatArray.h>
#include <maya/MFloatPointArray.h>
#include <maya/MIntArray.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MTime.h>
#include <maya/MTypeId.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Copying into std::string lets EXPECT_EQ compare whole lists and print both sides when they
// differ.
std::vector<std::string> pieces(const MStringArray& array) {
    std::vector<std::string> out;
    for (unsigned int i = 0; i < array.length(); ++i) out.push_back(array[i].asChar());
    return out;
}

}  // namespace

TEST(MStatusCodes, NumbersTruthAndTexts) {
    struct Case {
        MStatus::MStatusCode code;
        int number;
        const char* name;
    };
    const Case cases[] = {
        {MS::kSuccess, 0, "(kSuccess)"},
        {MS::kFailure, 1, "(kFailure)"},
        {MS::kInvalidParameter, 3, "(kInvalidParameter)"},
        {MS::kUnknownParameter, 5, "(kUnknownParameter)"},
        {MS::kNotFound, 7, "(kNotFound)"},
        {MS::kEndOfFile, 8, "(kEndOfFile)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MStatus status(c.code);
        EXPECT_EQ(static_cast<int>(status.statusCode()), c.number);
        EXPECT_EQ(static_cast<bool>(status), c.code == MS::kSuccess);
        EXPECT_TRUE(status == c.code);
        EXPECT_FALSE(status != c.code);
        std::string text = status.errorString().asChar();
        // rfind with position 0 can match only at the very start, so this is a prefix test. The
        // next check asks for some text behind the name as well.
        EXPECT_EQ(text.rfind(c.name, 0), 0u) << text;
        EXPECT_GT(text.size(), std::string(c.name).size());
    }
    EXPECT_TRUE(MStatus() == MStatus::kSuccess);
    EXPECT_TRUE(MStatus(MS::kFailure) != MStatus(MS::kNotFound));
}

TEST(MStatusCodes, UnknownCodeHasATextToo) {
    // The cast makes a status whose number has no row in the table above. It must count as a
    // failure and still give a readable text.
    MStatus status(static_cast<MStatus::MStatusCode>(42));
    EXPECT_FALSE(status);
    EXPECT_EQ(std::string(status.errorString().asChar()), "(unknown status code)");
}

TEST(MStringSplit, DropsEmptyPieces) {
    struct Case {
        const char* text;
        char separator;
        std::vector<std::string> expected;
    };
    // Runs of separators leave no empty entries: "__a__b__" gives a and b, and "___" gives an
    // empty list. A '\0' separator cannot occur inside a C string, so that text stays in one
    // piece.
    const Case cases[] = {
        {"walk_.obj", '_', {"walk", ".obj"}},
        {"a_b_c.obj", '_', {"a", "b", "c.obj"}},
        {"walk.obj", '_', {"walk.obj"}},
        {"", '_', {}},
        {"_", '_', {}},
        {"___", '_', {}},
        {"__a__b__", '_', {"a", "b"}},
        {"_lead", '_', {"lead"}},
        {"trail_", '_', {"trail"}},
        {"no separator at all", '\0', {"no separator at all"}},
        {"x y", ' ', {"x", "y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' at '" + c.separator + "'");
        MStringArray out;
        // None of the expected lists holds this entry, so split has to replace the old contents,
        // even when it finds no pieces.
        out.append("stale");
        EXPECT_TRUE(MString(c.text).split(c.separator, out));
        EXPECT_EQ(pieces(out), c.expected);
    }
}

TEST(MStringText, BuildsComparesAndToleratesNull) {
    MString name("walk");
    name += "0012";
    name += MString(".obj");
    EXPECT_EQ(std::string(name.asChar()), "walk0012.obj");
    EXPECT_EQ(name.length(), 12u);
    EXPECT_TRUE(name == "walk0012.obj");
    EXPECT_TRUE(MString("a") + MString("b") == "ab");
    // The left operand is a plain literal, so this form needs an operator+ that is not a member of
    // MString.
    EXPECT_TRUE("a" + MString("b") == "ab");
    EXPECT_TRUE(MString("a") + "b" == "ab");

    // The typed pointer selects the const char* overloads. Null then acts as empty text when
    // constructing, appending, assigning and comparing.
    const char* none = nullptr;
    MString fromNull(none);
    EXPECT_EQ(fromNull.length(), 0u);
    EXPECT_STREQ(fromNull.asChar(), "");
    fromNull += none;
    fromNull = none;
    EXPECT_TRUE(fromNull == "");
    EXPECT_TRUE(fromNull == none);
}

TEST(MArrays, GrowInCallOrderAndGiveNeutralValuesPastTheEnd) {
    MIntArray ints;
    MFloatArray floats;
    MFloatPointArray points;
    MStringArray texts;
    for (int i = 0; i < 5; ++i) {
        ints.append(i * 3);
        // Multiples of 0.5 this small are exact in a float, so the checks below can use plain
        // equality.
        floats.append(0.5f * i);
        points.append(MFloatPoint(1.0f * i, 2.0f, 3.0f));
        texts.append(std::to_string(i).c_str());
    }
    points.append(7.0f, 8.0f, 9.0f);
    ASSERT_EQ(ints.length(), 5u);
    ASSERT_EQ(points.length(), 6u);
    for (unsigned int i = 0; i < 5; ++i) {
        EXPECT_EQ(ints[i], static_cast<int>(i) * 3);
        EXPECT_EQ(floats[i], 0.5f * i);
        // A point built from three numbers has 1 as its fourth.
        EXPECT_EQ(points[i], MFloatPoint(1.0f * i, 2.0f, 3.0f, 1.0f));
        EXPECT_EQ(std::string(texts[i].asChar()), std::to_string(i));
    }
    EXPECT_EQ(points[5], MFloatPoint(7.0f, 8.0f, 9.0f, 1.0f));

    // Reading at or past the length gives a neutral value: 0, a default point or an empty text.
    // 0xFFFFFFFF is what an index of -1 becomes when converted to unsigned.
    EXPECT_EQ(ints[5], 0);
    EXPECT_EQ(ints[0xFFFFFFFFu], 0);
    EXPECT_EQ(floats[99], 0.0f);
    EXPECT_EQ(points[6], MFloatPoint());
    EXPECT_STREQ(texts[5].asChar(), "");

    ints.clear();
    floats.clear();
    points.clear();
    texts.clear();
    EXPECT_EQ(ints.length() + floats.length() + points.length() + texts.length(), 0u);
}

TEST(MTypeIdValue, ComparesById) {
    EXPECT_EQ(MTypeId(0x10A529).id(), 0x10A529u);
    // 1090857 is 0x10A529 in decimal.
    EXPECT_TRUE(MTypeId(0x10A529) == MTypeId(1090857));
    EXPECT_TRUE(MTypeId(0x10A529) != MTypeId(0x10A52A));
    EXPECT_EQ(MTypeId().id(), 0u);
}

TEST(MTimeUnits, ConvertBetweenRates) {
    struct Case {
        double value;
        MTime::Unit from;
        MTime::Unit to;
        double expected;
    };
    // The expected value is the input divided by the first rate and multiplied by the second. So
    // -6 film frames are -0.25 s, or -7.5 frames at 30 per second: nothing is rounded and the sign
    // stays. An invalid target unit gives 0.
    const Case cases[] = {
        {24.0, MTime::kFilm, MTime::kSeconds, 1.0},
        {1.0, MTime::kSeconds, MTime::kNTSCFrame, 30.0},
        {1.0, MTime::kSeconds, MTime::kPALFrame, 25.0},
        {48.0, MTime::kFilm, MTime::kNTSCFrame, 60.0},
        {30.0, MTime::kNTSCFrame, MTime::kFilm, 24.0},
        {50.0, MTime::kPALFrame, MTime::kSeconds, 2.0},
        {12.9, MTime::kFilm, MTime::kFilm, 12.9},
        {-6.0, MTime::kFilm, MTime::kNTSCFrame, -7.5},
        {5.0, MTime::kFilm, MTime::kInvalid, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(MTime(c.value, c.from).as(c.to), c.expected);
    }
}

TEST(MTimeUnits, WholeFramesSurviveRoundTrips) {
    const MTime::Unit units[] = {MTime::kSeconds, MTime::kFilm, MTime::kPALFrame,
                                 MTime::kNTSCFrame};
    for (MTime::Unit a : units) {
        for (MTime::Unit b : units) {
            // Equality is exact on purpose. Callers may cast a converted time to int, and a round
            // trip that turned 7 into 6.999 would then lose a whole frame.
            for (int frame = -500; frame <= 5000; ++frame) {
                MTime there(MTime(frame, a).as(b), b);
                double back = there.as(a);
                ASSERT_EQ(back, static_cast<double>(frame)) << a << " -> " << b;
                ASSERT_EQ(std::trunc(back), static_cast<double>(frame));
            }
        }
    }
}

TEST(MTimeUnits, UIUnitIsFilmUntilSetAndRejectsInvalid) {
    EXPECT_EQ(MTime::uiUnit(), MTime::kFilm);
    EXPECT_EQ(MTime(3.0).unit(), MTime::kFilm);
    EXPECT_TRUE(MTime::setUIUnit(MTime::kNTSCFrame));
    EXPECT_EQ(MTime::uiUnit(), MTime::kNTSCFrame);
    EXPECT_EQ(MTime(3.0).unit(), MTime::kNTSCFrame);
    // An invalid unit in the constructor falls back to the UI unit, whereas setUIUnit refuses it
    // and keeps the unit it had.
    EXPECT_EQ(MTime(3.0, MTime::kInvalid).unit(), MTime::kNTSCFrame);
    EXPECT_EQ(MTime::setUIUnit(MTime::kInvalid), MS::kInvalidParameter);
    EXPECT_EQ(MTime::uiUnit(), MTime::kNTSCFrame);
    // Later tests in the same process expect film, as the first check of this test does.
    EXPECT_TRUE(MTime::setUIUnit(MTime::kFilm));
}
