// A small plug-in for the host's tests: a data type "TestCounter" and a node type "testStrip"
// whose Mesh output is a strip of Count triangles, lifted to the frame that InTime gives, with one
// UV per vertex. Every Mesh evaluation replaces the node's Counter data by one counting one more;
// evaluating Reset puts a fresh counter there. Scene files keep the count. Loading runs a script and a procedure that do not
// exist.
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFloatArray.h>
#include <maya/MFloatPointArray.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnPluginData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MIntArray.h>
#include <maya/MPxData.h>
#include <maya/MPxNode.h>
#include <maya/MStringArray.h>

#include <cstdlib>
#include <string>

// The host looks for this symbol and refuses a library that lacks it, as the test with
// NOT_A_PLUGIN shows.
PLUGIN_EXPORT const char MApiVersion[] = "200900";

namespace {

// How many more nodes the creator of testStrip makes before it gives none; -1 for no limit.
int gCreationsLeft = -1;

// Holds one number for a node's Counter attribute. Copying, writing and reading each carry count
// by hand, so a further field would have to be added to all three or it would be lost on the way.
class TestCounter : public MPxData {
  public:
    static const MTypeId id;
    // The caller takes over the new object. The plug-in hands this function to registerData, and
    // MFnPluginData::create then makes instances by type id.
    static void* creator() { return new TestCounter; }
    // The cast is not checked at run time, so src must be a TestCounter.
    void copy(const MPxData& src) override { count = static_cast<const TestCounter&>(src).count; }
    MTypeId typeId() const override { return id; }
    MString name() const override { return "TestCounter"; }
    // In scene files the count is one word; any other words are refused.
    MStatus writeASCII(std::ostream& out) override {
        out << count;
        return MS::kSuccess;
    }
    MStatus readASCII(const MArgList& args, unsigned int& last) override {
        const std::string word = args.asString(0).asChar();
        char* end = nullptr;
        const long value = std::strtol(word.c_str(), &end, 10);
        // Each test catches a different input: "3 4" arrives as two words, an empty word would
        // pass as 0 because strtol stops at its end at once, and "3x" leaves end on the x. The
        // field is set only afterwards, so a refusal keeps the old count.
        if (args.length() != 1 || word.empty() || *end != '\0') return MS::kFailure;
        count = static_cast<int>(value);
        last = 0;
        return MS::kSuccess;
    }
    int count = 0;
};
const MTypeId TestCounter::id(0x7F300);

class TestStrip : public MPxNode {
  public:
    static const MTypeId id;
    // Attribute handles, shared by all nodes of this type. They are empty until initialize fills
    // them in.
    static MObject count, label, inTime, enable, mesh, counter, resetIn, reset;

    static void* creator() {
        if (gCreationsLeft == 0) return nullptr;
        if (gCreationsLeft > 0) --gCreationsLeft;
        return new TestStrip;
    }
    static MStatus initialize() {
        MFnNumericAttribute num;
        MFnTypedAttribute typed;
        MFnUnitAttribute unit;
        count = num.create("Count", "cnt", MFnNumericData::kInt, 2);
        addAttribute(count);
        label = typed.create("Label", "lbl", MFnData::kString);
        addAttribute(label);
        inTime = unit.create("InTime", "itim", MFnUnitAttribute::kTime, 1.0);
        unit.setKeyable(true);
        unit.setHidden(true);
        addAttribute(inTime);
        enable = num.create("Enable", "enb", MFnNumericData::kBoolean, 0);
        addAttribute(enable);
        mesh = typed.create("Mesh", "omsh", MFnData::kMesh);
        typed.setStorable(false);
        addAttribute(mesh);
        counter = typed.create("Counter", "octr", TestCounter::id);
        addAttribute(counter);
        resetIn = num.create("ResetIn", "rsti", MFnNumericData::kBoolean, 0);
        addAttribute(resetIn);
        reset = num.create("Reset", "rst", MFnNumericData::kBoolean, 0);
        num.setWritable(false);
        addAttribute(reset);
        attributeAffects(count, mesh);
        attributeAffects(inTime, mesh);
        attributeAffects(resetIn, reset);
        return MS::kSuccess;
    }

    // Attribute data cannot be reached from a node's C++ constructor, since the node is not yet
    // attached to its object there. This is the first place where the counter can be put in.
    void postConstructor() override {
        MDataBlock block = forceCache();
        MFnPluginData fn;
        block.outputValue(counter).set(fn.create(TestCounter::id));
    }

    MStatus compute(const MPlug& plug, MDataBlock& block) override {
        if (plug == reset) {
            MFnPluginData fn;
            // A newly created counter starts at 0, so replacing the data is the whole reset.
            block.outputValue(counter).set(fn.create(TestCounter::id));
            block.setClean(plug);
            return MS::kSuccess;
        }
        // Tells the caller that this plug is not computed here, which holds for the inputs and for
        // Counter.
        if (plug != mesh) return MS::kUnknownParameter;
        int n = block.inputValue(count).asInt();
        // A count of 0 is allowed and gives two points without a triangle.
        if (n < 0 || n > 100000) {
            MGlobal::displayError("Count out of range");
            // Marked clean even on failure, so the error is not repeated at each read until an
            // input changes. Neither output has been touched yet, so the old mesh stays and the
            // failed attempt is not counted.
            block.setClean(plug);
            return MS::kInvalidParameter;
        }
        // The height is the time as a number in the current unit, so the same moment gives 12 in
        // film and 15 in ntsc.
        float lift = static_cast<float>(block.inputValue(inTime).asTime().as(MTime::uiUnit()));

        MFloatPointArray points;
        MIntArray counts, connects;
        MFloatArray u, v;
        // Points go up in a zigzag: numbers 0 to 3 are (0, 0), (0, 1), (1, 0) and (1, 1). The
        // division is in whole numbers before the cast, which puts two points at each x.
        for (int i = 0; i < n + 2; ++i) {
            points.append(MFloatPoint(static_cast<float>(i / 2), static_cast<float>(i % 2), lift));
            // Runs from 0 at the first point to 1 at the last. The divisor is at least 1, because
            // n is not negative here.
            u.append(static_cast<float>(i) / static_cast<float>(n + 1));
            v.append(static_cast<float>(i % 2));
        }
        // Each triangle shares two points with the one before: n = 2 gives 0 1 2 and 1 2 3. The
        // highest index is n + 1, the last of the n + 2 points.
        for (int t = 0; t < n; ++t) {
            counts.append(3);
            connects.append(t);
            connects.append(t + 1);
            connects.append(t + 2);
        }
        // With this data object as its parent, the mesh is built as data for the output plug and
        // not as a node in the scene.
        MObject data = MFnMeshData().create();
        MFnMesh fn;
        fn.create(n + 2, n, points, counts, connects, data);
        MStringArray sets;
        fn.getUVSetNames(sets);
        // The UVs must be in the set before assignUVs refers to them by index. There is one UV per
        // vertex in the same order, so the face lists of the mesh serve for the UVs as well.
        fn.setUVs(u, v, &sets[0]);
        fn.assignUVs(counts, connects, &sets[0]);
        block.outputValue(mesh).set(data);

        // A new counter, one higher, takes the old one's place.
        auto* old = static_cast<TestCounter*>(block.inputValue(counter).asPluginData());
        MFnPluginData dataFn;
        MObject next = dataFn.create(TestCounter::id);
        // data() gives the object inside next, so the count is in place before the output receives
        // it. Without an old counter the count starts at 1.
        static_cast<TestCounter*>(dataFn.data())->count = (old ? old->count : 0) + 1;
        block.outputValue(counter).set(next);

        block.setClean(plug);
        return MS::kSuccess;
    }
};
const MTypeId TestStrip::id(0x7F301);
MObject TestStrip::count, TestStrip::label, TestStrip::inTime, TestStrip::enable, TestStrip::mesh,
    TestStrip::counter, TestStrip::resetIn, TestStrip::reset;

}  // namespace

// The count held by a node's counter, for the tests; -1 when there is none.
PLUGIN_EXPORT int testStripCounter(const MObject* node) {
    // The attribute belongs to testStrip, so node must be of that type. counterOf finds this
    // function by name and calls it through a pointer type of its own, so a change of name or
    // signature has to be made there too.
    MPlug plug(*node, TestStrip::counter);
    MObject data = plug.asMObject();
    MFnPluginData fn(data);
    auto* counter = static_cast<const TestCounter*>(fn.constData());
    return counter ? counter->count : -1;
}

// Lets the creator of testStrip make `made` more nodes and then none (-1: no limit), for the tests.
PLUGIN_EXPORT void testStripLimitCreation(int made) {
    gCreationsLeft = made;
}

// The data type is registered before the node type, whose attributes and new nodes refer to it by
// id. The results of the two commands at the end are not looked at, so their failure does not stop
// the load.
PLUGIN_EXPORT MStatus initializePlugin(MObject obj) {
    MFnPlugin plugin(obj, "Quorlin Tests", "0.1", "Any");
    plugin.registerData("TestCounter", TestCounter::id, TestCounter::creator);
    plugin.registerNode("testStrip", TestStrip::id, TestStrip::creator, TestStrip::initialize);
    MGlobal::executeCommand("source \"quorlin_test_menu.mel\"", false, false);
    MGlobal::executeCommand("quorlinTestInitMenu", false, false);
    return MS::kSuccess;
}

// Takes back both types by the ids they were registered with, so that the plug-in can be loaded
// again in the same process.
PLUGIN_EXPORT MStatus uninitializePlugin(MObject obj) {
    MFnPlugin plugin(obj);
    plugin.deregisterData(TestCounter::id);
    plugin.deregisterNode(TestStrip::id);
    return MS::kSuccess;
}
