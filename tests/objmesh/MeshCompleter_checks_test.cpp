// Required attributes, refusal of malformed input, and the state left behind on failure.

#include <limits>

#include "MeshCompleter_support.h"

namespace {

// Three vertices in the z = 0 plane, nine floats: the valid base that the faulty inputs below are
// built on.
const std::vector<float> kTriangle = {0, 0, 0, 1, 0, 0, 0, 1, 0};

// Passes no matrix, crease mode 0, wrap mode 2 and weighting mode 4. The completer comes from the
// caller, so its messages can be inspected afterwards.
bool runReader(MeshCompleter& completer, const AttrList& input, AttrList& output) {
    return completer.completeMesh(input, output, kCreaseAngle, nullptr, 0, 2, 4);
}

TEST(MeshCompleterChecks, MissingRequiredAttributesReportTheFirstFailingCheckOnly) {
    const Attr pos = floatAttr("position", kTriangle);
    const Attr idx = indexAttr({0, 1, 2});
    struct Case {
        const char* label;
        AttrList input;
        AttrList output;
        const char* message;
    };
    // Rows with two omissions fix the order of the checks: indices in the input, indices in the
    // output, position in the input, position in the output. The third row lacks both output
    // indices and input position, and the message about the indices wins.
    const Case cases[] = {
        {"nothing in input", {}, names({"position", "indices"}), "Missing indices from input"},
        {"no indices in input, none in output",
         {pos},
         names({"position"}), "Missing indices from input"},
        {"no indices in output, no position in input",
         {idx},
         names({"position"}), "Missing indices from output"},
        {"no position in input",
         {idx},
         names({"position", "indices"}), "Missing position from input"},
        {"no position in output",
         {pos, idx},
         names({"indices", "normal"}), "Missing position from output"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MeshCompleter completer;
        // The call writes to its output list, so it gets a copy, and c.output keeps the original
        // size for the comparison below.
        AttrList output = c.output;
        EXPECT_FALSE(runReader(completer, c.input, output));
        // Exactly one message, even where the row lacks several attributes: checking stops at the
        // first failure.
        ASSERT_EQ(completer.messages.size(), 1u);
        EXPECT_EQ(completer.messages[0], c.message);
        EXPECT_EQ(output.size(), c.output.size()) << "a failed call appends nothing";
    }
}

TEST(MeshCompleterChecks, FailureLeavesOutputAsSetupLeftIt) {
    // The input is complete, so the call gets as far as the check for position in the output,
    // after the requested attributes have been set up.
    AttrList input = {floatAttr("position", kTriangle), indexAttr({0, 1, 2}),
                      floatAttr("normal", {0, 0, 1, 0, 0, 1, 0, 0, 1})};
    AttrList output = names({"indices", "normal", "tex0"});
    output[2].floatValues = {9, 9, 9};  // stale caller data is emptied
    // A stale float on the integer attribute: setup must empty it as well as fill in the indices.
    output[0].floatValues = {7};
    MeshCompleter completer;
    EXPECT_FALSE(runReader(completer, input, output));
    ASSERT_EQ(completer.messages.size(), 1u);
    EXPECT_EQ(completer.messages[0], "Missing position from output");
    ASSERT_EQ(output.size(), 3u);
    // Attributes found in the input are already copied when the call fails.
    EXPECT_EQ(output[0].intValues, input[1].intValues);
    EXPECT_TRUE(output[0].floatValues.empty());
    EXPECT_EQ(output[1].floatValues, input[2].floatValues);
    // tex0 is absent from the input, so setup only empties it; the failure comes before any
    // coordinates are generated.
    EXPECT_TRUE(output[2].floatValues.empty());
    EXPECT_TRUE(output[2].intValues.empty());
}

TEST(MeshCompleterChecks, MessagesAccumulateOverCalls) {
    MeshCompleter completer;
    completer.addMessage("first");
    AttrList output = names({"position", "indices"});
    EXPECT_FALSE(runReader(completer, {}, output));
    AttrList good = {floatAttr("position", kTriangle), indexAttr({0, 1, 2})};
    // The successful call in the middle neither adds a message nor clears the earlier ones.
    EXPECT_TRUE(runReader(completer, good, output));
    AttrList noPosition = {indexAttr({0, 1, 2})};
    EXPECT_FALSE(runReader(completer, noPosition, output));
    // The list keeps call order and starts with the text added by hand, so a caller that wants the
    // messages of one call must use a new completer or clear the list.
    EXPECT_EQ(completer.messages, std::vector<std::string>({"first", "Missing indices from input",
                                                            "Missing position from input"}));
}

TEST(MeshCompleterChecks, MalformedInputIsRefusedWithAMessage) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Four vertices make index 3 valid, so the row with four indices can fail only because 4 is
    // not a multiple of 3.
    const std::vector<float> quad = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    struct Case {
        const char* label;
        AttrList input;
        AttrList output;
        const char* message;
    };
    // Each row has one fault. Three vertices allow indices 0 to 2, so 3 is the first value out of
    // range. Normals and tex0 need as many floats as position, here 9, so both 3 and 12 are
    // refused. A supplied tex0 is checked even when the output does not name it, whereas color is
    // refused because the output asks for it.
    const Case cases[] = {
        {"empty positions", {floatAttr("position", {}), indexAttr({0, 1, 2})}, readerOutput(),
         "Empty position in input"},
        {"positions not a multiple of 3",
         {floatAttr("position", {0, 0, 0, 1, 0, 0, 0, 1}), indexAttr({0, 1, 2})},
         readerOutput(), "Length of position in input is not a multiple of 3"},
        {"empty indices", {floatAttr("position", kTriangle), indexAttr({})}, readerOutput(),
         "Empty indices in input"},
        {"indices not a multiple of 3",
         {floatAttr("position", quad), indexAttr({0, 1, 2, 3})},
         readerOutput(), "Length of indices in input is not a multiple of 3"},
        {"negative index",
         {floatAttr("position", kTriangle), indexAttr({0, -1, 2})},
         readerOutput(), "Index out of range in input"},
        {"index equal to the vertex count",
         {floatAttr("position", kTriangle), indexAttr({0, 1, 3})},
         readerOutput(), "Index out of range in input"},
        {"huge index",
         {floatAttr("position", kTriangle), indexAttr({0, 1, INT32_MAX})},
         readerOutput(), "Index out of range in input"},
        {"short normals",
         {floatAttr("position", kTriangle), indexAttr({0, 1, 2}), floatAttr("normal", {0, 0, 1})},
         readerOutput(), "Length of normal in input differs from position"},
        {"empty normals",
         {floatAttr("position", kTriangle), indexAttr({0, 1, 2}), floatAttr("normal", {})},
         readerOutput(), "Length of normal in input differs from position"},
        {"empty tex0 although only normals are wanted",
         {floatAttr("position", kTriangle), indexAttr({0, 1, 2}), floatAttr("tex0", {})},
         names({"position", "indices", "normal"}), "Length of tex0 in input differs from position"},
        {"long tex0",
         {floatAttr("position", kTriangle), indexAttr({0, 1, 2}),
          floatAttr("tex0", std::vector<float>(12, 0.5f))},
         readerOutput(), "Length of tex0 in input differs from position"},
        {"wanted attribute of another name too short",
         {floatAttr("position", kTriangle), indexAttr({0, 1, 2}), floatAttr("color", {1, 1})},
         names({"position", "indices", "color"}), "Length of color in input differs from position"},
        {"position not a number",
         {floatAttr("position", {0, 0, 0, nan, 0, 0, 0, 1, 0}), indexAttr({0, 1, 2})},
         readerOutput(), "Coordinate that is not finite in position of input"},
        {"position infinite",
         {floatAttr("position", {0, 0, 0, 1, 0, 0, 0, -inf, 0}), indexAttr({0, 1, 2})},
         readerOutput(), "Coordinate that is not finite in position of input"},
        {"tex0 not finite",
         {floatAttr("position", kTriangle), indexAttr({0, 1, 2}),
          floatAttr("tex0", {0, 0, 1, inf, 0, 1, 0, 1, 1})},
         readerOutput(), "Coordinate that is not finite in tex0 of input"},
        {"normal not a number",
         {floatAttr("position", kTriangle), indexAttr({0, 1, 2}),
          floatAttr("normal", {0, 0, 1, 0, 0, nan, 0, 0, 1})},
         readerOutput(), "Coordinate that is not finite in normal of input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MeshCompleter completer;
        // A fresh copy for each row, because the call may change the list even when it refuses the
        // input.
        AttrList output = c.output;
        EXPECT_FALSE(runReader(completer, c.input, output));
        // The text of the message is compared below, so a row refused for another reason than the
        // intended one fails.
        ASSERT_EQ(completer.messages.size(), 1u);
        EXPECT_EQ(completer.messages[0], c.message);
        EXPECT_EQ(output.size(), c.output.size()) << "a refused call appends nothing";
    }
}

TEST(MeshCompleterChecks, UnusedInputAttributesAreNotChecked) {
    // An attribute that no output names is never read, so its content does not matter.
    AttrList input = {floatAttr("position", kTriangle), indexAttr({0, 1, 2}),
                      floatAttr("weights", {}),
                      floatAttr("uv", {std::numeric_limits<float>::quiet_NaN()})};
    // None of the requested names is weights or uv. Both would be refused if they were requested,
    // being shorter than the nine position floats.
    AttrList output = readerOutput();
    MeshCompleter completer;
    EXPECT_TRUE(runReader(completer, input, output));
    EXPECT_TRUE(completer.messages.empty());
    // The requested list comes back with its six entries, so the ignored inputs are not appended
    // either.
    EXPECT_EQ(output.size(), 6u);
}

TEST(MeshCompleterChecks, InputAndOutputMayBeTheSameList) {
    // The list both supplies the mesh and names what is wanted; the seam fix extends it.
    const AttrList mesh = {
        floatAttr("position", {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}), indexAttr({0, 1, 2, 2, 1, 3}),
        floatAttr("tex0", {0.9f, 0, 1, 0.05f, 0, 1, 0.95f, 0.2f, 1, 0.1f, 0.3f, 1})};
    // Reference result from two distinct lists, against which the shared call is compared.
    AttrList separateOutput = names({"position", "indices", "tex0"});
    MeshCompleter a;
    ASSERT_TRUE(a.completeMesh(mesh, separateOutput, kCreaseAngle, nullptr, 0, 2, 4));
    // More than the 12 floats of the four input vertices, so seam copies were really made. In the
    // first triangle s is 0.9, 0.05 and 0.95, a jump across the seam. Without such growth the
    // shared case would prove little.
    ASSERT_GT(separateOutput[0].floatValues.size(), 12u);

    AttrList shared = mesh;
    MeshCompleter b;
    // One list is bound to both parameters, so writing the output changes the input during the
    // call. Values still needed must not be read from entries that have already been emptied or
    // extended.
    ASSERT_TRUE(b.completeMesh(shared, shared, kCreaseAngle, nullptr, 0, 2, 4));
    ASSERT_EQ(shared.size(), separateOutput.size());
    for (size_t i = 0; i < shared.size(); ++i) {
        SCOPED_TRACE(shared[i].name);
        EXPECT_EQ(shared[i].name, separateOutput[i].name);
        // Exact equality is right here: both calls do the same arithmetic on the same numbers, so
        // any difference comes from sharing the list.
        EXPECT_EQ(shared[i].floatValues, separateOutput[i].floatValues);
        EXPECT_EQ(shared[i].intValues, separateOutput[i].intValues);
    }
}

}  // namespace
