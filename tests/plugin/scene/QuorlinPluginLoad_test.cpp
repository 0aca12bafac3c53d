/*
 * Checks what loading and unloading the Quorlin plug-in library does to the registry, the scene
 * and the message log. Most tests build a Host, load the library through it, then compare
 * PluginRegistry and MessageLog with exact expectations. Registry and log are reached through
 * static calls and so are shared by the tests, which is why the fixture clears the log first and
 * the clash test takes its foreign types out again. Two tests also open the library directly, to
 * look at its symbols or to call its exit function without the host.
 */
#include <gtest/gtest.h>
#include <maya/MFnAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MPxData.h>
#include <maya/MPxNode.h>
#include <mayaapi/MessageLog.h>
#include <mayaapi/PluginRegistry.h>
#include <mayaapi/Scene.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "../SequenceFiles.h"
#include "Host.h"
#include "PluginLibrary.h"
#include "TestPlatform.h"

namespace {

using mayaapi::MessageLog;
using mayaapi::PluginRegistry;

// Both lines are expected, in this order, when the script cannot be found. When it is found but
// defines no such procedure, only the second remains, so tests also use element 1 alone.
const std::vector<std::string> kMenuMessages = {
    "// Error: Cannot find file \"zeb_QuorlinImporter.mel\" for source statement. //",
    "// Error: Cannot find procedure \"zeb_QuorlinInitMenu\". //"};

// Matches any part of a line, so a caller can leave out the closing " //" or the text of the
// status.
bool logHas(const std::string& text) {
    for (const std::string& line : MessageLog::lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Keeps stderr out of the test output and starts each test with an empty log. The capture is open
// for the whole test, so a test body may capture stdout but must not start a second stderr
// capture: googletest allows one per stream at a time.
class QuorlinLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        MessageLog::clear();
        ::testing::internal::CaptureStderr();
    }
    // The captured text is dropped on purpose; ending the capture here is what lets the next SetUp
    // start a new one.
    void TearDown() override { ::testing::internal::GetCapturedStderr(); }
    // Handed to each Host built in these tests. As a fixture member it outlives the hosts, which
    // are local to the test bodies.
    std::ostringstream results;
};

// Stand-ins for another plug-in's types that take our names or ids.
class OtherData : public MPxData {
  public:
    static void* creator() { return new OtherData; }
    void copy(const MPxData&) override {}
    // This id and the name below stay fixed even when the class is registered under others. The
    // clash test varies the arguments of registerData, not these results.
    MTypeId typeId() const override { return MTypeId(0x7F3A0); }
    MString name() const override { return "OtherData"; }
};
class OtherNode : public MPxNode {
  public:
    // Serves both node cases of the clash test; the type name and id come from the registration
    // call, so one class is enough.
    static void* creator() { return new OtherNode; }
    static MStatus initialize() { return MS::kSuccess; }
};

}  // namespace

TEST_F(QuorlinLoad, LoadingRegistersBothTypesAndRunsTheMenuCommandsInOrder) {
    // Built before the stdout capture starts, so the capture covers the load alone.
    quorlin::Host host(results);
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(host.loadPlugin(QUORLIN_PLUGIN_PATH));
    // Every attribute dependency was accepted: no report line.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(host.isPluginLoaded(QUORLIN_PLUGIN_NAME));
    EXPECT_TRUE(PluginRegistry::isDataTypeRegistered("QuorlinCache"));
    EXPECT_TRUE(PluginRegistry::isNodeTypeRegistered("zebQuorlin"));
    // The two checks above prove that the expected types are present; the count of 2 proves that
    // no third one came with them.
    EXPECT_EQ(PluginRegistry::typeCount(PluginRegistry::find(QUORLIN_PLUGIN_NAME)), 2u);
    // The menu script is not there: both commands ran, in order, and the load succeeded.
    EXPECT_EQ(MessageLog::lines(), kMenuMessages);
    // The two logged menu errors do not count as host failures.
    EXPECT_EQ(host.failures(), 0u);

    MFnPlugin identity(PluginRegistry::find(QUORLIN_PLUGIN_NAME));
    EXPECT_STREQ(identity.vendor().asChar(), "Orvane K. Brannock");
    // The 64-bit deliverable registers as "1.5", the 32-bit one as "1.2".
    EXPECT_STREQ(identity.version().asChar(), sizeof(void*) == 8 ? "1.5" : "1.2");
    EXPECT_STREQ(identity.apiVersion().asChar(), "Any");
}

// The script only creates a node and defines no procedure. The node proves that the script was
// sourced, and the second menu message must still appear because zeb_QuorlinInitMenu remains
// unknown.
TEST_F(QuorlinLoad, MenuScriptIsSourcedWhenItIsThere) {
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    writeText(folder / "zeb_QuorlinImporter.mel", "createNode zebQuorlin -n fromMenu\n");
    char previous[4096];
    // The working directory belongs to the whole process, so it is remembered here and restored at
    // the end; later tests would otherwise run inside the temporary folder.
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    // The script is looked up by its bare name, so the folder must be the current one before the
    // load starts.
    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    {
        // The inner scope ends the host while the temporary folder is still the current directory.
        quorlin::Host host(results);
        EXPECT_TRUE(host.loadPlugin(QUORLIN_PLUGIN_PATH));
        EXPECT_FALSE(mayaapi::Scene::findNode("fromMenu").isNull());
        EXPECT_EQ(MessageLog::lines(), std::vector<std::string>({kMenuMessages[1]}));
    }
    ASSERT_EQ(chdir(previous), 0);
}

// Covers both ways out: without force the node is deleted first, with force it is still in the
// scene when the plug-in goes.
TEST_F(QuorlinLoad, UnloadingRemovesBothTypes) {
    for (bool force : {false, true}) {
        SCOPED_TRACE(force);
        // A new host for each round, so the second round loads the plug-in and creates "q" again
        // from the start.
        quorlin::Host host(results);
        ASSERT_TRUE(host.loadPlugin(QUORLIN_PLUGIN_PATH));
        ASSERT_TRUE(host.createNode("zebQuorlin", "q"));
        if (!force) {
            ASSERT_TRUE(host.deleteNode("q"));
        }
        // The load has just logged its two menu errors. They must go, or the check for an empty
        // log below would fail on them instead of judging the unload.
        MessageLog::clear();
        EXPECT_TRUE(host.unloadPlugin(QUORLIN_PLUGIN_NAME, force));
        EXPECT_FALSE(host.isPluginLoaded(QUORLIN_PLUGIN_NAME));
        EXPECT_FALSE(PluginRegistry::isDataTypeRegistered("QuorlinCache"));
        EXPECT_FALSE(PluginRegistry::isNodeTypeRegistered("zebQuorlin"));
        // Nothing was refused, and nothing was left behind for the host to clean up.
        EXPECT_TRUE(MessageLog::lines().empty());
    }
}

// Opens the library without a Host, so nothing is registered and only the exported symbols are
// examined.
TEST_F(QuorlinLoad, LibraryExportsItsApiVersionAndEntryPoints) {
    quorlin::PluginLibrary library;
    std::string error;
    ASSERT_TRUE(library.open(QUORLIN_PLUGIN_PATH, error)) << error;
    EXPECT_EQ(library.apiVersion(), "200900");
    EXPECT_NE(library.initialize(), nullptr);
    EXPECT_NE(library.uninitialize(), nullptr);
    // Nothing of the library's insides is visible from outside.
    testplatform::LoadedLibrary loaded(QUORLIN_PLUGIN_PATH);
    ASSERT_TRUE(loaded.loaded());
    // A member function of zeb_QuorlinLoader, spelled as the Itanium C++ ABI mangles it (17 and 10
    // are the lengths of the two names). On a platform with another mangling the lookup finds
    // nothing whatever the library exports.
    EXPECT_EQ(loaded.symbol<void*>("_ZN17zeb_QuorlinLoader10initializeEv"), nullptr);
}

// Another plug-in takes one name or one id before ours loads, the other value being free, so each
// case has a single cause. A data clash stops the load at its first registration. A node clash
// comes after the data type was accepted, so those cases show that the accepted type is withdrawn
// again.
TEST_F(QuorlinLoad, ClashingRegistrationFailsTheLoadAndLeavesNothingBehind) {
    const struct {
        const char* name;
        // Selects registerData or registerNode for the other plug-in, and later the matching
        // deregistration and the type name that may remain registered.
        bool data;
        const char* typeName;
        unsigned int id;
        const char* message;
    } cases[] = {
        {"data type name", true, "QuorlinCache", 0x7F3A0, "registerData failed (kFailure)"},
        {"data type id", true, "OtherData", 0x10A52A, "registerData failed (kFailure)"},
        {"node type name", false, "zebQuorlin", 0x7F3A1, "registerNode failed (kFailure)"},
        {"node type id", false, "otherNode", 0x10A529, "registerNode failed (kFailure)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageLog::clear();
        MObject other = PluginRegistry::open("otherPlugin", "/nowhere/otherPlugin.so");
        {
            // Scoped so that this function set is gone before the plug-in is marked as loaded; a
            // new one is attached for the cleanup.
            MFnPlugin otherFn(other, "Someone Else", "1.0", "Any");
            MStatus taken =
                c.data ? otherFn.registerData(c.typeName, MTypeId(c.id), OtherData::creator)
                       : otherFn.registerNode(c.typeName, MTypeId(c.id), OtherNode::creator,
                                              OtherNode::initialize);
            // If the other plug-in failed to get its type there would be no clash, and the rest of
            // the case would mean nothing.
            ASSERT_TRUE(taken);
        }
        PluginRegistry::markLoaded(other);
        {
            // The host goes out of scope before the registry is inspected, so the checks after it
            // see what remains once the host is gone.
            quorlin::Host host(results);
            EXPECT_FALSE(host.loadPlugin(QUORLIN_PLUGIN_PATH));
            EXPECT_FALSE(host.isPluginLoaded(QUORLIN_PLUGIN_NAME));
            EXPECT_TRUE(logHas("// Error: " + std::string(c.message))) << c.message;
            // The menu commands of a failed load are not run.
            EXPECT_FALSE(logHas("zeb_QuorlinInitMenu"));
        }
        // What our plug-in had registered before the refusal is gone again.
        EXPECT_EQ(PluginRegistry::isDataTypeRegistered("QuorlinCache"),
                  c.data && std::strcmp(c.typeName, "QuorlinCache") == 0);
        // The name may survive only where the other plug-in owns it. In the "node type name" case
        // zebQuorlin is still registered, by otherPlugin; in the other three it must be absent.
        EXPECT_EQ(PluginRegistry::isNodeTypeRegistered("zebQuorlin"),
                  !c.data && std::strcmp(c.typeName, "zebQuorlin") == 0);
        // Without this cleanup the foreign type would stay registered and clash in the next case
        // too: a leftover "QuorlinCache" would make the "data type id" case fail for the wrong
        // reason.
        MFnPlugin otherFn(other);
        EXPECT_TRUE(c.data ? otherFn.deregisterData(MTypeId(c.id))
                           : otherFn.deregisterNode(MTypeId(c.id)));
        EXPECT_TRUE(PluginRegistry::close(other));
    }
}

// Calls the library's exit function directly while a node exists. Both deregistrations must be
// tried even though the first is refused, and the function must return the failure.
TEST_F(QuorlinLoad, RefusedDeregistrationIsReportedAndReturned) {
    quorlin::Host host(results);
    ASSERT_TRUE(host.loadPlugin(QUORLIN_PLUGIN_PATH));
    ASSERT_TRUE(host.createNode("zebQuorlin", "q"));
    // While a node and its cache exist, neither type can go.
    testplatform::LoadedLibrary loaded(QUORLIN_PLUGIN_PATH);
    ASSERT_TRUE(loaded.loaded());
    // The lookup yields a bare address, so the type given here has to match the real signature of
    // the entry point.
    auto uninitialize = loaded.symbol<MStatus (*)(MObject)>("uninitializePlugin");
    ASSERT_NE(uninitialize, nullptr);
    MessageLog::clear();
    // The host does not take part in this call and still counts the plug-in as loaded, which is
    // what makes the regular unload at the end possible.
    const MStatus status = uninitialize(PluginRegistry::find(QUORLIN_PLUGIN_NAME));
    EXPECT_EQ(status, MStatus::kFailure);
    EXPECT_TRUE(logHas("// Error: deregisterData failed (kFailure)"));
    EXPECT_TRUE(logHas("// Error: deregisterNode failed (kFailure)"));
    // The data type goes first, then the node type, as they were registered.
    const std::string failure = MStatus(MStatus::kFailure).errorString().asChar();
    // Each refusal gives two lines, first the reason and then the plug-in's own report with the
    // status text. Comparing the whole log also fixes the order and excludes further messages.
    EXPECT_EQ(MessageLog::lines(),
              std::vector<std::string>(
                  {"// Error: deregisterData: data type \"QuorlinCache\" is still in use //",
                   "// Error: deregisterData failed " + failure + " //",
                   "// Error: deregisterNode: nodes of type \"zebQuorlin\" still exist //",
                   "// Error: deregisterNode failed " + failure + " //"}));
    EXPECT_TRUE(PluginRegistry::isDataTypeRegistered("QuorlinCache"));
    EXPECT_TRUE(PluginRegistry::isNodeTypeRegistered("zebQuorlin"));
    // Once the node is gone the host unloads the plug-in normally.
    ASSERT_TRUE(host.deleteNode("q"));
    // The same exit path now succeeds, so the refused attempt has not left the registrations half
    // removed.
    EXPECT_TRUE(host.unloadPlugin(QUORLIN_PLUGIN_NAME));
    EXPECT_FALSE(PluginRegistry::isNodeTypeRegistered("zebQuorlin"));
}

// The table is compared by position, so its rows must follow the order in which the node type adds
// its attributes. A new attribute needs a row here and a change to both counts of 13.
TEST_F(QuorlinLoad, NodeHasItsThirteenAttributesWithTheirKindsDefaultsAndFlags) {
    enum Kind { Text, Mesh, Cache, Bool, Int, Time };
    const struct {
        const char* longName;
        const char* shortName;
        Kind kind;
        const char* value;  // as getAttr shows it; null where reading would evaluate
        // The six flags in each row are given in this order; swapping two would still compile.
        bool connectable, keyable, readable, writable, storable, hidden;
    } attributes[] = {
        {"Filename", "ifnm", Text, "", true, false, true, true, true, false},
        {"PaddingChar", "ipac", Text, "", true, false, true, true, true, false},
        {"LeadingZeros", "ipab", Bool, "0", true, false, false, true, true, false},
        {"PaddingSize", "ipas", Int, "0", true, true, true, true, true, false},
        {"InTime", "itim", Time, "1", true, true, false, true, true, true},
        {"EnableCaching", "ieca", Bool, "0", true, false, false, true, true, false},
        {"StartFrame", "idas", Int, "0", true, false, false, true, true, false},
        {"StopFrame", "idae", Int, "0", true, false, false, true, true, false},
        {"DisplayFrame", "itst", Int, "0", true, false, false, true, true, false},
        {"Mesh", "omsh", Mesh, nullptr, true, false, true, true, false, true},
        {"Obj-Cache", "ocac", Cache, "QuorlinCache", false, false, true, true, true, true},
        {"ClearCacheIn", "occi", Bool, "0", false, false, false, true, false, true},
        {"ClearCache", "occc", Bool, nullptr, false, false, true, false, false, true},
    };
    quorlin::Host host(results);
    ASSERT_TRUE(host.loadPlugin(QUORLIN_PLUGIN_PATH));
    std::string name;
    // The empty name leaves the choice to the host, which returns it through the last argument.
    ASSERT_TRUE(host.createNode("zebQuorlin", "", &name));
    MFnDependencyNode node(mayaapi::Scene::findNode(name.c_str()));
    // Must stop the test on a mismatch, because the loop below indexes both the node and the table
    // up to 12.
    ASSERT_EQ(node.attributeCount(), 13u);
    for (unsigned int i = 0; i < 13; ++i) {
        const auto& a = attributes[i];
        SCOPED_TRACE(a.longName);
        MObject attribute = node.attribute(i);
        MFnAttribute fn(attribute);
        EXPECT_STREQ(fn.name().asChar(), a.longName);
        EXPECT_STREQ(fn.shortName().asChar(), a.shortName);
        EXPECT_EQ(fn.isConnectable(), a.connectable);
        EXPECT_EQ(fn.isKeyable(), a.keyable);
        EXPECT_EQ(fn.isReadable(), a.readable);
        EXPECT_EQ(fn.isWritable(), a.writable);
        EXPECT_EQ(fn.isStorable(), a.storable);
        EXPECT_EQ(fn.isHidden(), a.hidden);
        // Text, Mesh and Cache share one attribute class and differ only in the data type they
        // hold; Bool and Int likewise differ only in their numeric unit. The class is asserted
        // before the narrower function set is attached to the attribute.
        switch (a.kind) {
            case Text:
            case Mesh:
            case Cache:
                ASSERT_EQ(attribute.apiType(), MFn::kTypedAttribute);
                EXPECT_EQ(MFnTypedAttribute(attribute).attrType(), a.kind == Text ? MFnData::kString
                                                                   : a.kind == Mesh
                                                                       ? MFnData::kMesh
                                                                       : MFnData::kPlugin);
                break;
            case Bool:
            case Int:
                ASSERT_EQ(attribute.apiType(), MFn::kNumericAttribute);
                EXPECT_EQ(MFnNumericAttribute(attribute).unitType(),
                          a.kind == Bool ? MFnNumericData::kBoolean : MFnNumericData::kInt);
                break;
            case Time:
                EXPECT_EQ(attribute.apiType(), MFn::kUnitAttribute);
                break;
        }
        // The readable flag does not matter to getAttr: LeadingZeros is marked unreadable, yet its
        // "0" must be returned.
        if (a.value != nullptr) {
            std::string text;
            ASSERT_TRUE(host.getAttr(name + "." + a.shortName, &text));
            EXPECT_EQ(text, a.value);
        }
    }
}
