/*
 * Exercises the life of a plug-in data type: registration through MFnPlugin, creation through
 * MFnPluginData, and removal by deregistration or by closing the plug-in. The fixture opens one
 * plug-in for each of its tests and closes it afterwards, and constructor and destructor counts
 * show whether data objects were freed. PluginRegistry gives the host's view, such as live objects
 * and types still known. The message log and the command engine are shared by the whole process,
 * so tests clear or reset them before relying on their content.
 */
#include <gtest/gtest.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnPluginData.h>
#include <maya/MGlobal.h>
#include <maya/MPxData.h>
#include <mayaapi/CommandEngine.h>
#include <mayaapi/MessageLog.h>
#include <mayaapi/PluginRegistry.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

int gCreated = 0;
int gDestroyed = 0;

class CounterData : public MPxData {
  public:
    static const MTypeId id;
    static const MString typeName;
    // Ownership goes with the untyped pointer: the tests never delete what this returns, yet
    // gDestroyed has to catch up with gCreated.
    static void* creator() { return new CounterData; }

    CounterData() { ++gCreated; }
    ~CounterData() override { ++gDestroyed; }
    // The cast is unchecked, so src must really be a CounterData.
    void copy(const MPxData& src) override { value = static_cast<const CounterData&>(src).value; }
    MTypeId typeId() const override { return id; }
    MString name() const override { return typeName; }

    int value = 0;
};
const MTypeId CounterData::id(0x7F001);
const MString CounterData::typeName("CounterData");

// Can be registered like any other creator; it fails only when an object is requested, which
// separates that error from a bad registration.
void* nullCreator() {
    return nullptr;
}

// Opens a plug-in object for the test and closes it again, as the host does around a library.
class PluginDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gCreated = gDestroyed = 0;
        mayaapi::MessageLog::clear();
        plugin = mayaapi::PluginRegistry::open("testPlugin", "/nowhere/testPlugin.so");
        // A fatal failure here makes the framework skip the test body, so no test runs on a null
        // plug-in.
        ASSERT_FALSE(plugin.isNull());
    }
    void TearDown() override {
        // Closing is refused while a data object of the plug-in is alive, so a test must have
        // released its handles by the time its body ends.
        EXPECT_TRUE(mayaapi::PluginRegistry::close(plugin));
        EXPECT_EQ(gCreated, gDestroyed);
    }
    MObject plugin;
};

}  // namespace

TEST_F(PluginDataTest, CreatesThroughTheRegisteredCreatorAndDestroysWithTheLastReference) {
    MFnPlugin fn(plugin, "Vendor", "1.0");
    ASSERT_TRUE(fn.registerData(CounterData::typeName, CounterData::id, CounterData::creator));
    {
        // The block ends the lifetimes of dataFn, object, copy and again together, so the checks
        // after it run with no holder left.
        MFnPluginData dataFn;
        MStatus status;
        MObject object = dataFn.create(CounterData::id, &status);
        ASSERT_TRUE(status);
        EXPECT_EQ(object.apiType(), MFn::kPluginData);
        EXPECT_EQ(gCreated, 1);
        auto* data = dynamic_cast<CounterData*>(dataFn.data(&status));
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(dataFn.typeId() == CounterData::id);
        // A fresh CounterData holds 0, so reading 7 through the second handle proves that both
        // handles reach the same object.
        data->value = 7;

        MObject copy = object;
        // Dropping the first handle must not destroy the object, because copy still refers to it.
        object = MObject::kNullObj;
        EXPECT_EQ(gDestroyed, 0);
        MFnPluginData again(copy, &status);
        ASSERT_TRUE(status);
        EXPECT_EQ(static_cast<CounterData*>(again.data())->value, 7);
        // Objects are counted, not handles: several handles exist here and the count is still 1.
        EXPECT_EQ(mayaapi::PluginRegistry::liveDataObjects("CounterData"), 1u);
        EXPECT_TRUE(mayaapi::PluginRegistry::inUse(plugin));
        // Refused because an object of the type is alive; the type stays registered, and the same
        // call succeeds after the block.
        EXPECT_EQ(fn.deregisterData(CounterData::id), MS::kFailure);
    }
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_FALSE(mayaapi::PluginRegistry::inUse(plugin));
    EXPECT_TRUE(fn.deregisterData(CounterData::id));
    EXPECT_FALSE(mayaapi::PluginRegistry::isDataTypeRegistered("CounterData"));
}

TEST_F(PluginDataTest, RegistrationRejectsClashesAndBadArguments) {
    MFnPlugin fn(plugin);
    ASSERT_TRUE(fn.registerData("CounterData", CounterData::id, CounterData::creator));
    mayaapi::MessageLog::clear();
    struct Case {
        const char* what;
        const char* name;
        unsigned int id;
        MCreatorFunction creator;
        MStatus::MStatusCode expected;
    };
    // Each row breaks one rule only. The taken id comes with a free name, and the taken name comes
    // with the free id 0x7F002, so neither clash can hide the other.
    const Case cases[] = {
        {"taken id", "OtherData", 0x7F001, CounterData::creator, MS::kFailure},
        {"taken name", "CounterData", 0x7F002, CounterData::creator, MS::kFailure},
        {"empty name", "", 0x7F003, CounterData::creator, MS::kInvalidParameter},
        {"no creator", "NoCreator", 0x7F004, nullptr, MS::kInvalidParameter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fn.registerData(c.name, MTypeId(c.id), c.creator).statusCode(), c.expected);
    }
    auto log = mayaapi::MessageLog::lines();
    // Four rejected calls leave two lines, so a returned error status does not imply a logged
    // message.
    ASSERT_EQ(log.size(), 2u);
    // With start position 0, rfind can match only at the beginning, so a result of 0 means the
    // line starts with this text.
    EXPECT_EQ(log[0].rfind("// Error: registerData: ", 0), 0u) << log[0];

    EXPECT_EQ(fn.deregisterData(MTypeId(0x7F0FF)), MS::kFailure);
    EXPECT_TRUE(fn.deregisterData(CounterData::id));
    EXPECT_EQ(fn.deregisterData(CounterData::id), MS::kFailure);
}

TEST_F(PluginDataTest, OnlyTheOwningPluginDeregisters) {
    MObject other = mayaapi::PluginRegistry::open("otherPlugin", "");
    MFnPlugin mine(plugin);
    MFnPlugin theirs(other);
    ASSERT_TRUE(mine.registerData("CounterData", CounterData::id, CounterData::creator));
    // The id is registered, but by the other plug-in, so the type must survive this attempt.
    EXPECT_EQ(theirs.deregisterData(CounterData::id), MS::kFailure);
    EXPECT_TRUE(mayaapi::PluginRegistry::isDataTypeRegistered("CounterData"));
    // Closing a plug-in removes its own types only; the deregistration that follows still finds
    // the type of the first one.
    EXPECT_TRUE(mayaapi::PluginRegistry::close(other));
    EXPECT_TRUE(mine.deregisterData(CounterData::id));
}

TEST_F(PluginDataTest, CreationFailsForUnknownIdsAndNullCreators) {
    MFnPlugin fn(plugin);
    ASSERT_TRUE(fn.registerData("NullData", MTypeId(0x7F010), nullCreator));
    MFnPluginData dataFn;
    MStatus status;
    // The two failures have different codes: an id nobody registered is an invalid parameter,
    // while a registered creator that yields null is a failure.
    EXPECT_TRUE(dataFn.create(MTypeId(0x7F0AA), &status).isNull());
    EXPECT_EQ(status, MS::kInvalidParameter);
    EXPECT_TRUE(dataFn.create(MTypeId(0x7F010), &status).isNull());
    EXPECT_EQ(status, MS::kFailure);
    // A failed create leaves the function set without an object, so asking for its data is an
    // error too.
    EXPECT_EQ(dataFn.data(&status), nullptr);
    EXPECT_EQ(status, MS::kInvalidParameter);
    // The plug-in handle is a valid object of another kind, so being non-null is not enough to
    // attach.
    MFnPluginData notData(plugin, &status);
    EXPECT_EQ(status, MS::kInvalidParameter);
    EXPECT_EQ(notData.data(), nullptr);
    EXPECT_TRUE(fn.deregisterData(MTypeId(0x7F010)));
}

TEST_F(PluginDataTest, ClosingRemovesTypesLeftBehindWithAWarning) {
    // A second plug-in is needed because TearDown expects to close the fixture's own one
    // successfully.
    MObject other = mayaapi::PluginRegistry::open("forgetful", "");
    MFnPlugin fn(other);
    ASSERT_TRUE(fn.registerData("CounterData", CounterData::id, CounterData::creator));
    {
        MFnPluginData dataFn;
        MObject alive = dataFn.create(CounterData::id);
        // The refused close leaves the plug-in open and its type registered, so it can be closed
        // once alive is gone.
        EXPECT_EQ(mayaapi::PluginRegistry::close(other), MS::kFailure);
    }
    // Anything logged by the refused close is dropped, so the single line counted below belongs to
    // the successful one.
    mayaapi::MessageLog::clear();
    EXPECT_TRUE(mayaapi::PluginRegistry::close(other));
    EXPECT_FALSE(mayaapi::PluginRegistry::isDataTypeRegistered("CounterData"));
    ASSERT_EQ(mayaapi::MessageLog::lines().size(), 1u);
    EXPECT_EQ(mayaapi::MessageLog::lines()[0].rfind("// Warning: ", 0), 0u);
    EXPECT_EQ(fn.deregisterData(CounterData::id), MS::kFailure);
}

TEST_F(PluginDataTest, DefaultReadWriteReportFailureAndTouchNothing) {
    // Built directly, without the registry. CounterData overrides none of the four read and write
    // methods, so the calls reach the MPxData defaults.
    CounterData data;
    std::ostringstream out;
    std::istringstream in("1 2 3");
    MArgList args;
    args.addArg("1");
    unsigned int last = 0;
    EXPECT_EQ(data.writeASCII(out), MS::kFailure);
    EXPECT_EQ(data.writeBinary(out), MS::kFailure);
    EXPECT_EQ(data.readASCII(args, last), MS::kFailure);
    EXPECT_EQ(data.readBinary(in, 5), MS::kFailure);
    EXPECT_TRUE(out.str().empty());
    // An unchanged last means that no argument was reported as consumed.
    EXPECT_EQ(last, 0u);
    MStatus status;
    EXPECT_EQ(std::string(args.asString(0, &status).asChar()), "1");
    EXPECT_TRUE(status);
    args.asString(1, &status);
    EXPECT_EQ(status, MS::kInvalidParameter);
}

TEST(MFnPluginIdentity, RecordedWhileLoadingOnly) {
    MObject plugin = mayaapi::PluginRegistry::open("identity", "/p/identity.so");
    {
        MFnPlugin fn(plugin, "Orvane K. Brannock", "1.5", "Any");
        EXPECT_EQ(std::string(fn.name().asChar()), "identity");
        EXPECT_EQ(std::string(fn.vendor().asChar()), "Orvane K. Brannock");
        EXPECT_EQ(std::string(fn.version().asChar()), "1.5");
        EXPECT_EQ(std::string(fn.apiVersion().asChar()), "Any");
    }
    // Vendor and version are fixed from here on: the constructor arguments of later function sets
    // are ignored.
    ASSERT_TRUE(mayaapi::PluginRegistry::markLoaded(plugin));
    MFnPlugin later(plugin, "Unknown", "Unknown", "Any");
    EXPECT_EQ(std::string(later.vendor().asChar()), "Orvane K. Brannock");
    EXPECT_EQ(std::string(later.version().asChar()), "1.5");

    MStatus status;
    MFnPlugin notAPlugin(MObject::kNullObj, "v", "1", "Any", &status);
    EXPECT_EQ(status, MS::kInvalidParameter);
    EXPECT_EQ(notAPlugin.registerData("X", MTypeId(0x7F020), CounterData::creator), MS::kFailure);
    EXPECT_EQ(notAPlugin.name().length(), 0u);

    // A name cannot be opened twice while its plug-in is still open.
    EXPECT_EQ(mayaapi::PluginRegistry::open("identity", "").isNull(), true);
    EXPECT_TRUE(mayaapi::PluginRegistry::close(plugin));
    // The handle outlives the plug-in, but after closing it is refused here and by the MFnPlugin
    // constructor.
    EXPECT_EQ(mayaapi::PluginRegistry::close(plugin), MS::kInvalidParameter);
    MFnPlugin closed(plugin, "v", "1", "Any", &status);
    EXPECT_EQ(status, MS::kInvalidParameter);
}

TEST(MGlobalMessages, ErrorsAndWarningsAreLoggedInThePackageForm) {
    mayaapi::MessageLog::clear();
    testing::internal::CaptureStderr();
    MGlobal::displayError("Problems on ReadFile! (file empty ?)");
    MGlobal::displayWarning("No Filename for ObjLoad");
    std::string err = testing::internal::GetCapturedStderr();
    const std::vector<std::string> expected = {"// Error: Problems on ReadFile! (file empty ?) //",
                                               "// Warning: No Filename for ObjLoad //"};
    EXPECT_EQ(mayaapi::MessageLog::lines(), expected);
    EXPECT_EQ(err, expected[0] + "\n" + expected[1] + "\n");
}

TEST(MGlobalCommands, GoToTheInstalledEngine) {
    mayaapi::MessageLog::clear();
    testing::internal::CaptureStderr();
    // With no engine installed the call fails, and the message names the bare procedure, without
    // the leading blanks and the semicolon.
    EXPECT_EQ(MGlobal::executeCommand("  zeb_QuorlinInitMenu;", false, false), MS::kFailure);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(mayaapi::MessageLog::lines().size(), 1u);
    EXPECT_EQ(mayaapi::MessageLog::lines()[0],
              "// Error: Cannot find procedure \"zeb_QuorlinInitMenu\". //");

    std::vector<std::string> seen;
    mayaapi::setCommandEngine([&](const MString& command) {
        seen.push_back(command.asChar());
        // The size is read after the push, so the first command succeeds and the second fails,
        // which shows that the engine's status reaches the caller.
        return MStatus(seen.size() == 1 ? MS::kSuccess : MS::kFailure);
    });
    EXPECT_TRUE(MGlobal::executeCommand("source \"zeb_QuorlinImporter.mel\""));
    EXPECT_EQ(MGlobal::executeCommand("zeb_QuorlinInitMenu", true, true), MS::kFailure);
    // The engine holds a reference to the local seen, so it has to be removed before this test
    // returns.
    mayaapi::setCommandEngine(nullptr);
    const std::vector<std::string> expected = {"source \"zeb_QuorlinImporter.mel\"",
                                               "zeb_QuorlinInitMenu"};
    EXPECT_EQ(seen, expected);
}
