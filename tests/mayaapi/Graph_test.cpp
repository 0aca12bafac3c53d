/*
 * Drives the dependency graph through one small plug-in, covering creation, naming, dirty marking,
 * compute, setters, data ownership, time connections and registration. For each test the fixture
 * opens the plug-in and registers a data type and a node type, and afterwards it deletes the
 * nodes, deregisters both types and closes the plug-in. Tests set inputs and read outputs through
 * plugs; reading a dirty output runs ProbeNode::compute, which pulls its own inputs from the data
 * block. The node counts its computes and lifetimes in statics, so a test can tell a fresh result
 * from a stored one.
 */
#include <gtest/gtest.h>
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnMeshData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnPluginData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MPxData.h>
#include <maya/MPxNode.h>
#include <mayaapi/MessageLog.h>
#include <mayaapi/PluginRegistry.h>
#include <mayaapi/Scene.h>

#include <functional>
#include <map>
#include <string>

namespace {

// Number of TokenData objects alive, raised in the constructor and lowered in the destructor.
// TearDown expects 0, so data that outlives its node or its replacement makes a test fail.
int gDataAlive = 0;

class TokenData : public MPxData {
  public:
    static const MTypeId id;
    static void* creator() { return new TokenData; }
    TokenData() { ++gDataAlive; }
    ~TokenData() override { --gDataAlive; }
    // The cast does not check the type, so src has to be a TokenData. Only the token is taken
    // over; the count of live objects stays as it is.
    void copy(const MPxData& src) override { token = static_cast<const TokenData&>(src).token; }
    MTypeId typeId() const override { return id; }
    MString name() const override { return "TokenData"; }
    int token = 0;
};
const MTypeId TokenData::id(0x7F100);

// Sum = A + B, Twice = 2 * Sum (so A reaches Twice through Sum); Flag affects nothing; Token holds
// plug-in data, given by postConstructor.
class ProbeNode : public MPxNode {
  public:
    static const MTypeId id;
    static MObject a, b, flag, sum, twice, token, text, when;
    // Compute calls by long attribute name. Calls that end in failWith are counted too.
    static std::map<std::string, int> computes;
    static int constructed, postConstructed, destroyed;
    // Any value but kSuccess makes compute return it before an output is written.
    static MStatus failWith;
    // Called with the node's own object at each compute, before failWith is looked at. An empty
    // function means no hook.
    static std::function<void(const MObject&)> duringCompute;

    static void* creator() { return new ProbeNode; }
    // Attributes must be added before attributeAffects names them, otherwise the dependency is
    // refused. The function sets work on the attribute they created last, so each flag call has to
    // stand between its create and the next one.
    static MStatus initialize() {
        MFnNumericAttribute num;
        MFnTypedAttribute typed;
        MFnUnitAttribute unit;
        // The defaults 2 and 3 give a Sum of 5. With When at frame 1, an untouched node has Twice
        // = 2 * 5 + 1000 * 1 = 1010, the number many tests start from.
        a = num.create("InputA", "ina", MFnNumericData::kInt, 2);
        addAttribute(a);
        b = num.create("InputB", "inb", MFnNumericData::kInt, 3);
        addAttribute(b);
        flag = num.create("Flag", "flg", MFnNumericData::kBoolean, 1);
        num.setKeyable(true);
        addAttribute(flag);
        sum = num.create("Sum", "sum", MFnNumericData::kInt);
        // Refuses setting Sum through a plug, while compute can still write it through the data
        // block. Twice is created afterwards and keeps the default flags.
        num.setWritable(false);
        num.setStorable(false);
        addAttribute(sum);
        twice = num.create("Twice", "twc", MFnNumericData::kInt);
        addAttribute(twice);
        token = typed.create("Token", "tok", TokenData::id);
        typed.setHidden(true);
        addAttribute(token);
        text = typed.create("Text", "txt", MFnData::kString);
        addAttribute(text);
        when = unit.create("When", "whn", MFnUnitAttribute::kTime, 1.0);
        addAttribute(when);
        attributeAffects(a, sum);
        attributeAffects(b, sum);
        attributeAffects(sum, twice);
        // When bypasses Sum, so a change of time recomputes Twice alone.
        attributeAffects(when, twice);
        return MS::kSuccess;
    }

    ProbeNode() {
        ++constructed;
        // The node has no object of its own yet while its constructor runs. Work that needs the
        // object or the data block belongs in postConstructor.
        seenInConstructor = thisMObject().isNull();
    }
    ~ProbeNode() override { ++destroyed; }
    void postConstructor() override {
        ++postConstructed;
        // Gives access to the node's data block outside a compute.
        MDataBlock block = forceCache();
        MFnPluginData fn;
        MObject data = fn.create(TokenData::id);
        // A new TokenData holds 0, so a test that reads 42 knows that this function ran and that
        // its data reached the attribute.
        static_cast<TokenData*>(fn.data())->token = 42;
        block.outputValue(token).set(data);
    }
    // Runs when a dirty output is requested. The call is counted first, then the hook runs, then a
    // forced failure may end it, and only after that is the requested output worked out.
    MStatus compute(const MPlug& plug, MDataBlock& block) override {
        ++computes[MFnAttribute(plug.attribute()).name().asChar()];
        if (duringCompute) duringCompute(thisMObject());
        // Leaves before writing or cleaning anything: the old value stays readable and the plug
        // stays dirty, so the next request tries again.
        if (failWith != MS::kSuccess) return failWith;
        if (plug == sum) {
            int value = block.inputValue(a).asInt() + block.inputValue(b).asInt();
            block.outputValue(sum).set(value);
            // Ends the dirty state, so later reads use the stored value until an input changes.
            block.setClean(plug);
            return MS::kSuccess;
        }
        if (plug == twice) {
            // The time is read in the current UI unit and cut to a whole frame, so the result
            // depends on that unit too: 16.25 counts as 16.
            int frame = static_cast<int>(block.inputValue(when).asTime().as(MTime::uiUnit()));
            // Asking for Sum computes it first if it is dirty, as a nested compute. The factor
            // 1000 keeps the frame and the sum apart in the result: 12010 is frame 12 with a Sum
            // of 5.
            block.outputValue(twice).set(2 * block.inputValue(sum).asInt() + 1000 * frame);
            block.setClean(plug);
            return MS::kSuccess;
        }
        // Tells the graph that this node does not compute the requested attribute.
        return MS::kUnknownParameter;
    }

    bool seenInConstructor = false;
};
const MTypeId ProbeNode::id(0x7F101);
MObject ProbeNode::a, ProbeNode::b, ProbeNode::flag, ProbeNode::sum, ProbeNode::twice,
    ProbeNode::token, ProbeNode::text, ProbeNode::when;
std::map<std::string, int> ProbeNode::computes;
int ProbeNode::constructed = 0, ProbeNode::postConstructed = 0, ProbeNode::destroyed = 0;
MStatus ProbeNode::failWith = MS::kSuccess;
std::function<void(const MObject&)> ProbeNode::duringCompute;

class GraphTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // These statics outlive a test, so counts, a forced failure or a hook left by the previous
        // one must be dropped before nodes are made.
        ProbeNode::computes.clear();
        ProbeNode::constructed = ProbeNode::postConstructed = ProbeNode::destroyed = 0;
        ProbeNode::failWith = MS::kSuccess;
        ProbeNode::duringCompute = nullptr;
        mayaapi::MessageLog::clear();
        plugin = mayaapi::PluginRegistry::open("probe", "");
        MFnPlugin fn(plugin, "Tests", "1.0");
        // The data type goes first, because initialize creates Token with its id and an
        // unregistered data type cannot type an attribute.
        ASSERT_TRUE(fn.registerData("TokenData", TokenData::id, TokenData::creator));
        ASSERT_TRUE(
            fn.registerNode("probeNode", ProbeNode::id, ProbeNode::creator, ProbeNode::initialize));
        mayaapi::PluginRegistry::markLoaded(plugin);
    }
    void TearDown() override {
        // Nodes must go before their type, since a type with living nodes cannot be deregistered.
        // Their data goes with them, which the count of live objects confirms below.
        EXPECT_TRUE(mayaapi::Scene::deleteAllNodes());
        MFnPlugin fn(plugin);
        EXPECT_TRUE(fn.deregisterData(TokenData::id));
        EXPECT_TRUE(fn.deregisterNode(ProbeNode::id));
        EXPECT_TRUE(mayaapi::PluginRegistry::close(plugin));
        EXPECT_EQ(gDataAlive, 0);
        EXPECT_EQ(ProbeNode::constructed, ProbeNode::destroyed);
        // The unit and the current time belong to the process and not to the plug-in, so tests
        // that change them would otherwise affect later ones.
        MTime::setUIUnit(MTime::kFilm);
        mayaapi::Scene::setCurrentTime(MTime(1.0, MTime::kFilm));
    }

    // An empty name asks the scene to make one from the type name, such as probeNode1.
    MObject create(const char* name = "") {
        MStatus status;
        MObject node = mayaapi::Scene::createNode("probeNode", name, &status);
        EXPECT_TRUE(status);
        return node;
    }
    // Takes a long or a short attribute name. An unknown name gives a null plug.
    static MPlug plug(const MObject& node, const char* attr) {
        return MFnDependencyNode(node).findPlug(attr);
    }

    MObject plugin;
};

}  // namespace

TEST_F(GraphTest, CreationRunsTheCreatorThenPostConstructor) {
    MObject node = create("probe");
    EXPECT_EQ(ProbeNode::constructed, 1);
    EXPECT_EQ(ProbeNode::postConstructed, 1);
    MFnDependencyNode fn(node);
    auto* px = static_cast<ProbeNode*>(fn.userNode());
    ASSERT_NE(px, nullptr);
    EXPECT_TRUE(px->seenInConstructor);
    EXPECT_TRUE(px->thisMObject() == node);
    EXPECT_EQ(std::string(fn.name().asChar()), "probe");
    EXPECT_EQ(std::string(fn.typeName().asChar()), "probeNode");
    EXPECT_TRUE(fn.typeId() == ProbeNode::id);
    // The eight attributes added by initialize.
    EXPECT_EQ(fn.attributeCount(), 8u);

    MObject data = plug(node, "Token").asMObject();
    MFnPluginData dataFn(data);
    ASSERT_NE(dataFn.data(), nullptr);
    EXPECT_EQ(static_cast<TokenData*>(dataFn.data())->token, 42);
    // Still one object: reading the plug gave access to the stored data and made no copy.
    EXPECT_EQ(gDataAlive, 1);
}

TEST_F(GraphTest, NamesAreMadeUniqueAndChecked) {
    struct Case {
        const char* wanted;
        const char* expected;
        MStatus::MStatusCode status;
    };
    // The rows share one scene, so their order matters. A taken name gets the next free number in
    // place of its own: seq1 becomes seq2, not seq11. time1 is taken although no row creates it. A
    // name may start with an underscore but not with a digit, and dots and spaces are refused.
    const Case cases[] = {
        {"", "probeNode1", MS::kSuccess},   {"", "probeNode2", MS::kSuccess},
        {"seq", "seq", MS::kSuccess},       {"seq", "seq1", MS::kSuccess},
        {"seq1", "seq2", MS::kSuccess},     {"time1", "time2", MS::kSuccess},
        {"_x9", "_x9", MS::kSuccess},       {"9lives", "", MS::kInvalidParameter},
        {"a.b", "", MS::kInvalidParameter}, {"has space", "", MS::kInvalidParameter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        MStatus status;
        MObject node = mayaapi::Scene::createNode("probeNode", c.wanted, &status);
        EXPECT_EQ(status.statusCode(), c.status);
        // After a refused name the node is null, and a function set on a null object reports an
        // empty name.
        EXPECT_EQ(std::string(MFnDependencyNode(node).name().asChar()), c.expected);
        if (*c.expected) {
            EXPECT_TRUE(mayaapi::Scene::findNode(c.expected) == node);
        }
    }
    MStatus status;
    EXPECT_TRUE(mayaapi::Scene::createNode("noSuchType", "", &status).isNull());
    EXPECT_EQ(status, MS::kNotFound);
    // Seven of the ten rows create a node. Neither the failed calls nor the holder of time1 are
    // counted.
    EXPECT_EQ(mayaapi::Scene::nodeCount(), 7u);
}

TEST_F(GraphTest, DefaultsAndFlags) {
    MObject node = create();
    MFnDependencyNode fn(node);
    EXPECT_EQ(plug(node, "InputA").asInt(), 2);
    EXPECT_EQ(plug(node, "inb").asInt(), 3);
    EXPECT_TRUE(plug(node, "Flag").asBool());
    EXPECT_EQ(std::string(plug(node, "Text").asString().asChar()), "");
    EXPECT_DOUBLE_EQ(plug(node, "When").asMTime().as(MTime::kFilm), 1.0);

    struct Case {
        const char* name;
        bool readable, writable, connectable, storable, keyable, hidden;
    };
    // InputA shows the flags that a new attribute starts with. The other rows differ from it just
    // where initialize set a flag.
    const Case cases[] = {
        {"InputA", true, true, true, true, false, false},
        {"Flag", true, true, true, true, true, false},
        {"Sum", true, false, true, false, false, false},
        {"Token", true, true, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MFnAttribute attr(fn.attribute(c.name));
        EXPECT_EQ(attr.isReadable(), c.readable);
        EXPECT_EQ(attr.isWritable(), c.writable);
        EXPECT_EQ(attr.isConnectable(), c.connectable);
        EXPECT_EQ(attr.isStorable(), c.storable);
        EXPECT_EQ(attr.isKeyable(), c.keyable);
        EXPECT_EQ(attr.isHidden(), c.hidden);
    }
    // Looked up by its short name, the attribute still reports its long one.
    EXPECT_EQ(std::string(MFnAttribute(fn.attribute("twc")).name().asChar()), "Twice");
    EXPECT_EQ(MFnNumericAttribute(ProbeNode::flag).unitType(), MFnNumericData::kBoolean);
    EXPECT_EQ(MFnTypedAttribute(ProbeNode::token).attrType(), MFnData::kPlugin);
    EXPECT_EQ(MFnTypedAttribute(ProbeNode::text).attrType(), MFnData::kString);
    EXPECT_EQ(MFnUnitAttribute(ProbeNode::when).unitType(), MFnUnitAttribute::kTime);
}

TEST_F(GraphTest, RequestedDirtyOutputsAreComputedOnceThenServed) {
    MObject node = create();
    MPlug twice = plug(node, "Twice");
    EXPECT_EQ(twice.asInt(), 2 * 5 + 1000);
    EXPECT_EQ(ProbeNode::computes["Twice"], 1);
    EXPECT_EQ(ProbeNode::computes["Sum"], 1);  // pulled through inputValue
    EXPECT_EQ(twice.asInt(), 1010);
    EXPECT_EQ(plug(node, "Sum").asInt(), 5);
    // Both values were read again, yet the counters have not moved: they came from the data block.
    EXPECT_EQ(ProbeNode::computes["Twice"], 1);
    EXPECT_EQ(ProbeNode::computes["Sum"], 1);
}

TEST_F(GraphTest, SettingAnInputMarksWhatItAffectsTransitively) {
    MObject node = create();
    MPlug twice = plug(node, "Twice");
    ASSERT_EQ(twice.asInt(), 1010);

    ASSERT_TRUE(plug(node, "InputA").setInt(10));
    // Sum is now 10 + 3 = 13. Both counters go up by one, so the dirty mark went from InputA
    // through Sum to Twice.
    EXPECT_EQ(twice.asInt(), 2 * 13 + 1000);
    EXPECT_EQ(ProbeNode::computes["Sum"], 2);
    EXPECT_EQ(ProbeNode::computes["Twice"], 2);

    // Flag affects nothing, and a text is an input of nothing.
    ASSERT_TRUE(plug(node, "Flag").setBool(false));
    ASSERT_TRUE(plug(node, "Text").setString("hello"));
    EXPECT_EQ(twice.asInt(), 1026);
    EXPECT_EQ(ProbeNode::computes["Twice"], 2);
    EXPECT_EQ(std::string(plug(node, "Text").asString().asChar()), "hello");

    // Changing When makes Twice dirty but not Sum.
    ASSERT_TRUE(plug(node, "When").setMTime(MTime(3.0, MTime::kFilm)));
    EXPECT_EQ(twice.asInt(), 3026);
    EXPECT_EQ(ProbeNode::computes["Sum"], 2);
    EXPECT_EQ(ProbeNode::computes["Twice"], 3);
}

// The attribute objects are statics shared by all nodes of the type, but values live in each node:
// 100 + 3 in the first, the default 2 + 3 in the second.
TEST_F(GraphTest, NodesKeepTheirOwnValues) {
    MObject first = create();
    MObject second = create();
    plug(first, "InputA").setInt(100);
    EXPECT_EQ(plug(first, "Sum").asInt(), 103);
    EXPECT_EQ(plug(second, "Sum").asInt(), 5);
}

TEST_F(GraphTest, AFailedComputeLeavesTheValueAndReportsItsStatus) {
    MObject node = create();
    MPlug sum = plug(node, "Sum");
    ASSERT_EQ(sum.asInt(), 5);
    plug(node, "InputA").setInt(7);
    ProbeNode::failWith = MS::kEndOfFile;
    MStatus status;
    // InputA is 7 by now, but the failed compute wrote nothing, so the old 5 comes back and only
    // the status tells that it is out of date.
    EXPECT_EQ(sum.asInt(MDGContext::fsNormal, &status), 5);
    EXPECT_EQ(status, MS::kEndOfFile);
    // Still dirty: asked again, the node tries again.
    ProbeNode::failWith = MS::kSuccess;
    EXPECT_EQ(sum.asInt(MDGContext::fsNormal, &status), 10);
    EXPECT_TRUE(status);
}

TEST_F(GraphTest, SettersCheckKindsAndWritability) {
    MObject node = create();
    struct Case {
        const char* what;
        MStatus actual;
        MStatus::MStatusCode expected;
    };
    // The setters run while the table is being built, in row order, so all of them have taken
    // effect before the loop starts. Numbers and booleans convert into each other; texts, times
    // and foreign data types are refused.
    const Case cases[] = {
        {"int on a text", plug(node, "Text").setInt(1), MS::kInvalidParameter},
        {"text on an int", plug(node, "InputA").setString("1"), MS::kInvalidParameter},
        {"time on a bool", plug(node, "Flag").setMTime(MTime(1.0)), MS::kInvalidParameter},
        {"bool on an int", plug(node, "InputB").setBool(true), MS::kSuccess},
        {"int on a bool", plug(node, "Flag").setInt(0), MS::kSuccess},
        {"not writable", plug(node, "Sum").setInt(1), MS::kFailure},
        {"null plug", MPlug().setInt(1), MS::kInvalidParameter},
        {"foreign data", plug(node, "Token").setMObject(MFnMeshData().create()),
         MS::kInvalidParameter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.actual.statusCode(), c.expected);
    }
    // The accepted rows left converted values: true became 1, and 0 became false.
    EXPECT_EQ(plug(node, "InputB").asInt(), 1);
    EXPECT_FALSE(plug(node, "Flag").asBool());
    MStatus status;
    plug(node, "Text").asInt(MDGContext::fsNormal, &status);
    EXPECT_EQ(status, MS::kInvalidParameter);
    EXPECT_TRUE(plug(node, "NoSuch").isNull());
    // A plug compares equal to a bare attribute object, which is how compute recognises the output
    // it is asked for.
    EXPECT_TRUE(MPlug(node, ProbeNode::a) == ProbeNode::a);
    EXPECT_TRUE(MPlug(node, ProbeNode::a) != ProbeNode::b);
    EXPECT_TRUE(MPlug(node, MObject::kNullObj).isNull());
}

TEST_F(GraphTest, DataSetOnAnAttributeBelongsToTheGraph) {
    MObject node = create();
    EXPECT_EQ(gDataAlive, 1);
    {
        // The inner scope ends the function set and the local handle, so the count after it shows
        // that the graph keeps the replacement alive by itself.
        MFnPluginData fn;
        MObject replacement = fn.create(TokenData::id);
        EXPECT_EQ(gDataAlive, 2);
        ASSERT_TRUE(plug(node, "Token").setMObject(replacement));
    }
    EXPECT_EQ(gDataAlive, 1);  // the first object went when it was replaced
    MDataBlock block = static_cast<MPxNode*>(MFnDependencyNode(node).userNode())->forceCache();
    MDataHandle handle = block.outputValue(ProbeNode::token);
    ASSERT_NE(handle.asPluginData(), nullptr);
    // 0 is the value of a new TokenData. The 42 from postConstructor went with the first object.
    EXPECT_EQ(static_cast<TokenData*>(handle.asPluginData())->token, 0);
    // Storing the held data again must neither free it before it is taken over nor create a second
    // object.
    EXPECT_TRUE(handle.set(handle.data()));  // onto itself
    EXPECT_EQ(gDataAlive, 1);
    EXPECT_TRUE(handle.set(MObject::kNullObj));
    EXPECT_EQ(gDataAlive, 0);
    EXPECT_TRUE(handle.data().isNull());
    EXPECT_EQ(handle.asPluginData(), nullptr);

    // The first node's Token is empty by now, so the one living object belongs to this node.
    MObject second = create();
    EXPECT_EQ(gDataAlive, 1);
    EXPECT_TRUE(mayaapi::Scene::deleteNode(second));
    EXPECT_EQ(gDataAlive, 0);
    EXPECT_EQ(ProbeNode::destroyed, 1);
    // A handle that outlives its node reads neutral values and ignores writes.
    EXPECT_FALSE(MFnDependencyNode(second).userNode());
    EXPECT_EQ(mayaapi::Scene::deleteNode(second), MS::kInvalidParameter);
    EXPECT_TRUE(plug(second, "Sum").isNull());
}

TEST_F(GraphTest, HandlesOutlivingTheirNodeAreHarmless) {
    MObject node = create();
    // The block, the handle and the plug are all taken before the node is deleted, and each is
    // used afterwards. Reads must give 0, and writes must report kInvalidParameter.
    MDataBlock block = static_cast<MPxNode*>(MFnDependencyNode(node).userNode())->forceCache();
    MDataHandle handle = block.outputValue(ProbeNode::a);
    MPlug sum = plug(node, "Sum");
    ASSERT_TRUE(mayaapi::Scene::deleteNode(node));
    EXPECT_EQ(handle.asInt(), 0);
    EXPECT_EQ(handle.set(5), MS::kInvalidParameter);
    handle.setClean();
    MStatus status;
    EXPECT_EQ(sum.asInt(MDGContext::fsNormal, &status), 0);
    EXPECT_EQ(status, MS::kInvalidParameter);
    block.inputValue(ProbeNode::a, &status);
    EXPECT_EQ(status, MS::kInvalidParameter);
}

TEST_F(GraphTest, TimeConnectionsFollowTheSceneTimeAndItsUnit) {
    MObject node = create();
    MPlug when = plug(node, "When");
    MPlug twice = plug(node, "Twice");
    ASSERT_TRUE(mayaapi::Scene::connectTime(when));
    EXPECT_TRUE(mayaapi::Scene::isTimeConnected(when));
    // A plug takes one time connection, an int attribute takes none, and a connected input can no
    // longer be set by hand.
    EXPECT_EQ(mayaapi::Scene::connectTime(when), MS::kFailure);
    EXPECT_EQ(mayaapi::Scene::connectTime(plug(node, "InputA")), MS::kFailure);
    EXPECT_EQ(when.setMTime(MTime(5.0)), MS::kFailure);

    mayaapi::Scene::setCurrentTime(MTime(12.0, MTime::kFilm));
    // 1000 * 12 + 2 * 5.
    EXPECT_EQ(twice.asInt(), 12010);
    mayaapi::Scene::setCurrentTime(MTime(13.0, MTime::kFilm));
    EXPECT_EQ(twice.asInt(), 13010);
    // One compute for each change of time. Sum was needed both times but worked out once, as time
    // does not affect it.
    EXPECT_EQ(ProbeNode::computes["Twice"], 2);
    EXPECT_EQ(ProbeNode::computes["Sum"], 1);

    // Frame 13 at film is frame 16.25 at NTSC: the same instant, read in a new unit.
    ASSERT_TRUE(mayaapi::Scene::setTimeUnit(MTime::kNTSCFrame));
    // 16.25 is cut to 16, giving 16000 + 10. The instant has not changed, so setting the unit must
    // itself make Twice dirty.
    EXPECT_EQ(twice.asInt(), 16010);
    EXPECT_EQ(mayaapi::Scene::setTimeUnit(MTime::kInvalid), MS::kInvalidParameter);
}

TEST_F(GraphTest, RegistrationRulesForNodeTypes) {
    MFnPlugin fn(plugin);
    mayaapi::MessageLog::clear();
    // Names must be unique, and so must ids: the second call offers a free name with the id of a
    // data type, so node and data types share one range of ids.
    EXPECT_EQ(
        fn.registerNode("probeNode", MTypeId(0x7F1FF), ProbeNode::creator, ProbeNode::initialize),
        MS::kFailure);
    EXPECT_EQ(
        fn.registerNode("otherNode", TokenData::id, ProbeNode::creator, ProbeNode::initialize),
        MS::kFailure);
    EXPECT_EQ(fn.registerNode("", MTypeId(0x7F1FE), ProbeNode::creator, ProbeNode::initialize),
              MS::kInvalidParameter);
    EXPECT_EQ(fn.registerNode("x", MTypeId(0x7F1FE), nullptr, ProbeNode::initialize),
              MS::kInvalidParameter);
    // Four registrations were refused but two lines were written, so a refusal does not always
    // leave a message.
    EXPECT_EQ(mayaapi::MessageLog::lines().size(), 2u);
    EXPECT_EQ(fn.deregisterNode(MTypeId(0x7F1FD)), MS::kFailure);

    // Outside an initialize function the static calls are refused.
    MFnNumericAttribute num;
    MObject loose = num.create("Loose", "lse", MFnNumericData::kInt);
    EXPECT_EQ(MPxNode::addAttribute(loose), MS::kFailure);
    EXPECT_EQ(MPxNode::attributeAffects(loose, ProbeNode::sum), MS::kFailure);

    // A node type cannot go while nodes of it exist.
    MObject node = create();
    EXPECT_EQ(fn.deregisterNode(ProbeNode::id), MS::kFailure);
    EXPECT_TRUE(mayaapi::PluginRegistry::inUse(plugin));
    EXPECT_TRUE(mayaapi::Scene::deleteNode(node));
    EXPECT_FALSE(mayaapi::PluginRegistry::inUse(plugin));
}

namespace {

// An initialize function is passed as a plain function pointer and cannot capture anything, so its
// statuses reach the test through these globals.
MStatus gAffectsStatus;
MStatus gDuplicateStatus;
MStatus gTypedStatus;

// Each mistake is reported by the call that makes it. Since the function still returns kSuccess,
// the registration as a whole goes through.
MStatus initializeWithMistakes() {
    MFnNumericAttribute num;
    MFnTypedAttribute typed;
    MObject in = num.create("In", "in", MFnNumericData::kInt);
    MPxNode::addAttribute(in);
    MObject out = num.create("Out", "out", MFnNumericData::kInt);
    // Out is never added: the dependency is refused.
    gAffectsStatus = MPxNode::attributeAffects(in, out);
    // The long name is new, but the short name "in" is taken, and that is enough for a refusal.
    gDuplicateStatus = MPxNode::addAttribute(num.create("Other", "in", MFnNumericData::kInt));
    // A data type that is not registered cannot type an attribute.
    typed.create("Cache", "cac", MTypeId(0x7F1AA), MObject::kNullObj, &gTypedStatus);
    return MS::kSuccess;
}

// Adds an attribute before it fails, so that the refused registration has something to discard.
MStatus failingInitialize() {
    MFnNumericAttribute num;
    MPxNode::addAttribute(num.create("In", "in", MFnNumericData::kInt));
    return MS::kFailure;
}

}  // namespace

TEST_F(GraphTest, InitializeMistakesGetStatuses) {
    MFnPlugin fn(plugin);
    // The creator is borrowed from ProbeNode. No node of this type is created, so its attributes
    // need not match.
    ASSERT_TRUE(
        fn.registerNode("mistakes", MTypeId(0x7F1F0), ProbeNode::creator, initializeWithMistakes));
    EXPECT_EQ(gAffectsStatus, MS::kInvalidParameter);
    EXPECT_EQ(gDuplicateStatus, MS::kFailure);
    EXPECT_EQ(gTypedStatus, MS::kInvalidParameter);
    EXPECT_TRUE(fn.deregisterNode(MTypeId(0x7F1F0)));

    mayaapi::MessageLog::clear();
    EXPECT_EQ(fn.registerNode("failing", MTypeId(0x7F1F1), ProbeNode::creator, failingInitialize),
              MS::kFailure);
    // A failed initialize must leave no half-registered type behind.
    EXPECT_FALSE(mayaapi::PluginRegistry::isNodeTypeRegistered("failing"));
    EXPECT_EQ(mayaapi::MessageLog::lines().size(), 1u);
}

TEST_F(GraphTest, AttributeCreationChecksItsArguments) {
    MFnNumericAttribute num;
    MFnTypedAttribute typed;
    MFnUnitAttribute unit;
    MStatus status;
    struct Case {
        const char* what;
        MObject made;
    };
    // Each create gets one unusable argument and has to return a null object.
    std::vector<Case> cases;
    cases.push_back({"empty long name", num.create("", "x", MFnNumericData::kInt, 0, &status)});
    cases.push_back({"empty short name", num.create("X", "", MFnNumericData::kInt, 0, &status)});
    // 3e9 is above 2147483647, the largest 32-bit int.
    cases.push_back(
        {"int default too large", num.create("X", "x", MFnNumericData::kInt, 3e9, &status)});
    cases.push_back(
        {"invalid numeric type", num.create("X", "x", MFnNumericData::kInvalid, 0, &status)});
    cases.push_back({"plug-in kind without id",
                     typed.create("X", "x", MFnData::kPlugin, MObject::kNullObj, &status)});
    cases.push_back({"mesh default that is not mesh data",
                     typed.create("X", "x", MFnData::kMesh, ProbeNode::a, &status)});
    // 1.0 / 0.0 gives infinity in IEEE arithmetic.
    cases.push_back({"time default not finite",
                     unit.create("X", "x", MFnUnitAttribute::kTime, 1.0 / 0.0, &status)});
    cases.push_back(
        {"invalid unit", unit.create("X", "x", MFnUnitAttribute::kInvalid, 0, &status)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.made.isNull());
    }
    EXPECT_EQ(num.setKeyable(true), MS::kFailure);  // unattached after a failed create
}

TEST_F(GraphTest, NodesCannotGoWhileTheyCompute) {
    MObject node = create();
    MObject other = create();
    std::vector<MStatus> seen;
    // The hook runs inside the compute of Sum. Deleting the node here would destroy the object
    // whose method is still running, so all three ways of deleting must be refused.
    ProbeNode::duringCompute = [&](const MObject& self) {
        EXPECT_TRUE(mayaapi::Scene::isBusy());
        seen.push_back(mayaapi::Scene::deleteNode(self));
        seen.push_back(mayaapi::Scene::deleteAllNodes());
        seen.push_back(mayaapi::Scene::deleteNodesOf(plugin));
    };
    EXPECT_EQ(plug(node, "Sum").asInt(), 5);
    // The hook holds references to locals of this test, so it is removed before they go.
    ProbeNode::duringCompute = nullptr;
    ASSERT_EQ(seen.size(), 3u);
    for (const MStatus& status : seen) EXPECT_EQ(status, MS::kFailure);
    // The other node was not computing, but it is still there too: a refused mass deletion removes
    // nothing.
    EXPECT_EQ(mayaapi::Scene::nodeCount(), 2u);
    EXPECT_FALSE(mayaapi::Scene::isBusy());
    EXPECT_TRUE(mayaapi::Scene::deleteNodesOf(plugin));
    EXPECT_EQ(mayaapi::Scene::nodeCount(), 0u);
    (void)other;
}
