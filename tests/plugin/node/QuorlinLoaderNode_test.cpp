#include <gtest/gtest.h>
#include <maya/MDataBlock.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnMesh.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnPluginData.h>
#include <maya/MPlug.h>
#include <maya/MPxNode.h>
#include <maya/MTime.h>
#include <mayaapi/MessageLog.h>
#include <mayaapi/PluginRegistry.h>
#include <mayaapi/Scene.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../RecordFixtures.h"
#include "../SequenceFiles.h"
#include "MeshGenerator.h"
#include "ObjReader.h"
#include "QuorlinMeshData.h"
#include "zeb_QuorlinCacheData.h"
#include "zeb_QuorlinLoader.h"
#include "zeb_cacheDataSet.h"

namespace {

// The node type registered straight from this test's own copy of the classes, and one node of
// it, so that its member operations can be called with a real data block.
class QuorlinNode : public ::testing::Test {
  protected:
    void SetUp() override {
        mayaapi::MessageLog::clear();
        plugin = mayaapi::PluginRegistry::open("quorlinNodeTest", "");
        MFnPlugin fn(plugin, "Tests", "0", "Any");
        ASSERT_TRUE(fn.registerData(zeb_QuorlinCacheData::typeName, zeb_QuorlinCacheData::id,
                                    zeb_QuorlinCacheData::creator));
        ASSERT_TRUE(fn.registerNode(zeb_QuorlinLoader::typeName, zeb_QuorlinLoader::id,
                                    zeb_QuorlinLoader::creator, initializer()));
        mayaapi::PluginRegistry::markLoaded(plugin);
        nodeObj = mayaapi::Scene::createNode("zebQuorlin", "q");
        node = static_cast<zeb_QuorlinLoader*>(MFnDependencyNode(nodeObj).userNode());
        ASSERT_NE(node, nullptr);
        block = node->forceCache();
    }
    void TearDown() override {
        block = MDataBlock();
        mayaapi::Scene::deleteAllNodes();
        MFnPlugin fn(plugin);
        fn.deregisterNode(zeb_QuorlinLoader::id);
        fn.deregisterData(zeb_QuorlinCacheData::id);
        mayaapi::PluginRegistry::close(plugin);
        MTime::setUIUnit(MTime::kFilm);
    }
    // The type's static initialisation; a fixture may add to it.
    virtual MInitializeFunction initializer() const { return zeb_QuorlinLoader::initialize; }
    MPlug plug(const MObject& attribute) const { return MPlug(nodeObj, attribute); }
    // The record as frame 1 of a new cache on Obj-Cache, and the node set to show frame 1 from it.
    void showFromTheCache(const QuorlinMeshData& record) {
        MFnPluginData dataFn;
        MObject cacheObj = dataFn.create(zeb_QuorlinCacheData::id);
        static_cast<zeb_QuorlinCacheData*>(dataFn.data())
            ->getCache()
            ->add(zeb_cacheDataSet(record, 1));
        ASSERT_TRUE(block.outputValue(zeb_QuorlinLoader::O_attributeObjCache).set(cacheObj));
        ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeEnableCaching).setBool(true));
        ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeDataStart).setInt(1));
        ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeDataEnd).setInt(1));
        ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeTimeStart).setInt(1));
    }

    MObject plugin;
    MObject nodeObj;
    zeb_QuorlinLoader* node = nullptr;
    MDataBlock block;
};

// The node's own type with one dependency more: ClearCacheIn follows Filename, so the graph
// takes it for a computed value and asks the node for a plug that the node does not compute.
MStatus initializeWithAnUnknownComputedValue() {
    const MStatus status = zeb_QuorlinLoader::initialize();
    if (!status) return status;
    return MPxNode::attributeAffects(zeb_QuorlinLoader::I_attributeFilename,
                                     zeb_QuorlinLoader::I_attributeClearCache);
}

class QuorlinNodeWithAnUnknownComputedValue : public QuorlinNode {
  protected:
    MInitializeFunction initializer() const override {
        return initializeWithAnUnknownComputedValue;
    }
};

}  // namespace

TEST_F(QuorlinNode, TimeValueIsTheSceneTimeTruncatedTowardZero) {
    const struct {
        double time;
        MTime::Unit unit;
        int32_t value;
    } cases[] = {
        {12.9, MTime::kFilm, 12},  {-0.5, MTime::kFilm, 0},
        {-3.7, MTime::kFilm, -3},  {1.0, MTime::kFilm, 1},
        {24.0, MTime::kFilm, 24},  {48.0, MTime::kNTSCFrame, 48},
        {2.0, MTime::kSeconds, 2}, {2147483647.0, MTime::kFilm, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        MTime::setUIUnit(c.unit);
        ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeTime).setMTime(MTime(c.time, c.unit)));
        int32_t value = 77;
        EXPECT_EQ(node->getTimeValue(value, block), MStatus::kSuccess);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(QuorlinNode, TimeBeyondThirtyTwoBitsHasNoValueAndNoFrame) {
    ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeDataStart).setInt(0));
    ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeDataEnd).setInt(2147483647));
    ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeTimeStart).setInt(0));
    for (double time : {2147483648.0, 1e12, -2147483649.0}) {
        SCOPED_TRACE(time);
        ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeTime).setMTime(MTime(time, MTime::kFilm)));
        int32_t value = 77;
        EXPECT_EQ(node->getTimeValue(value, block), MStatus::kInvalidParameter);
        EXPECT_EQ(value, 77);
        EXPECT_EQ(node->computeFrameNumber(block), -1);
    }
}

TEST_F(QuorlinNode, FileNameIsWrittenOnlyWhenThereIsOne) {
    MString name("untouched");
    // No Filename at all.
    EXPECT_EQ(node->buildFileName(name, block), MStatus::kFailure);
    EXPECT_STREQ(name.asChar(), "untouched");
    // A Filename, but the default range (0..0 from 0) shows nothing at time 1.
    ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeFilename).setString("walk_.obj"));
    ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributePaddingChar).setString("_"));
    EXPECT_EQ(node->buildFileName(name, block), MStatus::kInvalidParameter);
    EXPECT_STREQ(name.asChar(), "untouched");
    ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeTimeStart).setInt(1));
    EXPECT_EQ(node->buildFileName(name, block), MStatus::kSuccess);
    EXPECT_STREQ(name.asChar(), "walk0.obj");
    // Nothing but separators: an empty name, which the caller reports.
    ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeFilename).setString("___"));
    EXPECT_EQ(node->buildFileName(name, block), MStatus::kSuccess);
    EXPECT_STREQ(name.asChar(), "");
}

TEST_F(QuorlinNode, LoadedRecordTakesEachReaderArrayUnderItsOwnName) {
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string path = folder / "torus.obj";
    meshgen::MeshSpec spec;
    spec.targetTriangles = 60;
    ASSERT_TRUE(meshgen::writeObjFile(meshgen::generateMesh(spec), path, ""));
    QuorlinMeshData record;
    ASSERT_EQ(node->loadObjFile(path.c_str(), record), MStatus::kSuccess);

    ObjReader reader;
    int32_t vertexCount = 0;
    std::vector<int32_t> indices;
    std::vector<float> positions, normals, tangents, binormals, texCoords;
    ASSERT_EQ(reader.getMeshData(path.c_str(), vertexCount, indices, positions, normals, tangents,
                                 binormals, texCoords),
              1);
    EXPECT_EQ(record.vertexCount, vertexCount);
    EXPECT_EQ(record.triangleIndices, indices);
    EXPECT_EQ(record.positions, positions);
    EXPECT_EQ(record.normals, normals);
    EXPECT_EQ(record.tangents, tangents);
    EXPECT_EQ(record.binormals, binormals);
    EXPECT_EQ(record.texCoords, texCoords);
    EXPECT_EQ(record.texCoords.size(), 2u * static_cast<size_t>(record.vertexCount));
    // On a textured torus the two directions differ, so a swap would show.
    EXPECT_NE(record.tangents, record.binormals);
}

TEST_F(QuorlinNode, FilesWithoutAWordOrAMeshLoadNothing) {
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const struct {
        const char* name;
        const char* text;  // null: no file
    } cases[] = {
        {"missing.obj", nullptr},
        {"empty.obj", ""},
        {"blank.obj", " \n\t\n\r\n   "},
        {"points.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n"},
        {"words.obj", "this is not a mesh\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text != nullptr) writeText(folder / c.name, c.text);
        QuorlinMeshData record;
        EXPECT_EQ(node->loadObjFile((folder / c.name).c_str(), record), MStatus::kNotFound);
        EXPECT_EQ(record.vertexCount, 0);
        EXPECT_TRUE(record.positions.empty());
        EXPECT_TRUE(record.texCoords.empty());
    }
}

TEST_F(QuorlinNode, UnknownPlugIsRefusedWithAnErrorAndMarksNothingClean) {
    // Mesh and ClearCache dirty: a frame to show from the cache, and a clear request.
    QuorlinMeshData triangle;
    triangle.vertexCount = 3;
    triangle.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    triangle.texCoords = {0, 0, 1, 0, 0, 1};
    triangle.triangleIndices = {0, 1, 2};
    showFromTheCache(triangle);
    ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeClearCache).setBool(true));

    for (const MObject* attribute :
         {&zeb_QuorlinLoader::I_attributeFilename, &zeb_QuorlinLoader::O_attributeObjCache,
          &zeb_QuorlinLoader::I_attributeClearCache}) {
        mayaapi::MessageLog::clear();
        EXPECT_EQ(node->compute(plug(*attribute), block), MStatus::kUnknownParameter);
        EXPECT_EQ(mayaapi::MessageLog::lines(),
                  std::vector<std::string>({"// Error: Fuckin Not the Right Mesh Error //"}));
    }

    // Both outputs are still evaluated when asked for: the mesh from the cache, then the clear.
    ::testing::internal::CaptureStdout();
    MFnMesh mesh(plug(zeb_QuorlinLoader::O_attributeMesh).asMObject());
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(mesh.numPolygons(), 1);
    plug(zeb_QuorlinLoader::O_attributeClearCache).asBool();
    MDataHandle cache = block.outputValue(zeb_QuorlinLoader::O_attributeObjCache);
    ASSERT_NE(cache.asPluginData(), nullptr);
    EXPECT_FALSE(static_cast<zeb_QuorlinCacheData*>(cache.asPluginData())->getCache()->has(1));
}

TEST_F(QuorlinNodeWithAnUnknownComputedValue, RefusedPlugStaysDirtySoAskingAgainComputesAgain) {
    // Each request reaches compute, which refuses it anew: a refusal that marked the plug
    // clean would leave the second request answered silently from the stale value.
    const MPlug unknown = plug(zeb_QuorlinLoader::I_attributeClearCache);
    for (int request = 1; request <= 3; ++request) {
        SCOPED_TRACE(request);
        mayaapi::MessageLog::clear();
        MStatus status;
        EXPECT_FALSE(unknown.asBool(MDGContext::fsNormal, &status));
        EXPECT_EQ(status, MStatus::kUnknownParameter);
        EXPECT_EQ(mayaapi::MessageLog::lines(),
                  std::vector<std::string>({"// Error: Fuckin Not the Right Mesh Error //"}));
    }
}

TEST_F(QuorlinNode, NullCacheValueIsReplacedByAnEmptyCache) {
    // A cache attribute that lost its value (a scene that set it to nothing) gets a fresh one.
    ASSERT_TRUE(block.outputValue(zeb_QuorlinLoader::O_attributeObjCache).set(MObject::kNullObj));
    ASSERT_TRUE(block.outputValue(zeb_QuorlinLoader::O_attributeObjCache).data().isNull());
    MStatus status = MStatus::kSuccess;
    const QuorlinMeshData record = node->fetchFrameMesh(block, true, &status);
    // Nothing to show at the default time and range, but the cache is back.
    EXPECT_EQ(status, MStatus::kFailure);
    EXPECT_EQ(record.vertexCount, 0);
    MDataHandle cache = block.outputValue(zeb_QuorlinLoader::O_attributeObjCache);
    EXPECT_FALSE(cache.data().isNull());
    ASSERT_NE(cache.asPluginData(), nullptr);
    EXPECT_STREQ(cache.asPluginData()->name().asChar(), "QuorlinCache");
}

TEST_F(QuorlinNode, PublishedCachesShareTheFramesTheyHaveInCommon) {
    // Every frame read publishes a new cache object. The frames cached before are not copied
    // into it but shared with the objects before it, and every object still held keeps its own
    // frames, also after the cache is cleared.
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    for (int f = 1; f <= 3; ++f)
        writeText(folder / ("walk" + std::to_string(f) + ".obj"), stripObj(f));
    ASSERT_TRUE(
        plug(zeb_QuorlinLoader::I_attributeFilename).setString((folder / "walk#.obj").c_str()));
    ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributePaddingChar).setString("#"));
    ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeDataStart).setInt(1));
    ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeDataEnd).setInt(3));
    ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeTimeStart).setInt(1));
    auto published = [&]() {
        return block.outputValue(zeb_QuorlinLoader::O_attributeObjCache).data();
    };
    auto framesOf = [](const MObject& object) {
        return static_cast<const zeb_QuorlinCacheData*>(MFnPluginData(object).constData())
            ->getCache();
    };
    std::vector<MObject> held;
    for (int t = 1; t <= 3; ++t) {
        ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeTime).setMTime(MTime(t, MTime::kFilm)));
        MStatus status = MStatus::kSuccess;
        const QuorlinMeshData record = node->fetchFrameMesh(block, true, &status);
        ASSERT_EQ(status, MStatus::kSuccess);
        ASSERT_EQ(record.triangleIndices.size(), 3u * static_cast<size_t>(t));
        held.push_back(published());
        ASSERT_TRUE(framesOf(held.back())->has(t));
        EXPECT_SAME_RECORD(*framesOf(held.back())->get(t), record);
    }
    node->clearCache(block);
    EXPECT_TRUE(framesOf(published())->getDataSets().empty());
    for (size_t i = 0; i < held.size(); ++i) {
        SCOPED_TRACE(i);
        const QuorlinFrameCache* cache = framesOf(held[i]);
        ASSERT_EQ(cache->getDataSets().size(), i + 1);
        for (int32_t f = 1; f <= static_cast<int32_t>(i) + 1; ++f) {
            ASSERT_TRUE(cache->has(f));
            EXPECT_EQ(cache->get(f)->triangleIndices.size(), 3u * static_cast<size_t>(f));
            EXPECT_EQ(cache->get(f), framesOf(held.back())->get(f));
        }
    }
}

TEST_F(QuorlinNode, UVsThatNameNoUVAreReportedWhenAssigned) {
    // Two UVs for three vertices: the mesh and its UVs are set, but the third corner's UV
    // index names no UV.
    QuorlinMeshData shortUVs;
    shortUVs.vertexCount = 3;
    shortUVs.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    shortUVs.texCoords = {0, 0, 1, 0};
    shortUVs.triangleIndices = {0, 1, 2};
    showFromTheCache(shortUVs);

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(node->compute(plug(zeb_QuorlinLoader::O_attributeMesh), block), MStatus::kSuccess);
    const std::string invalid = MStatus(MStatus::kInvalidParameter).errorString().asChar();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "4\n3\nError assigning Uvs" + invalid + "\n");
    EXPECT_TRUE(mayaapi::MessageLog::lines().empty());
    // The mesh still goes out.
    MFnMesh mesh(block.outputValue(zeb_QuorlinLoader::O_attributeMesh).data());
    EXPECT_EQ(mesh.numPolygons(), 1);
}

TEST_F(QuorlinNode, MeshThatCannotBeBuiltIsReportedAndGetsNoUVs) {
    // A cached record whose triangle names a vertex it does not have: the mesh calls refuse it,
    // each says so on its line, and no UV call reads a set name that is not there.
    QuorlinMeshData bad;
    bad.vertexCount = 3;
    bad.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    bad.texCoords = {0, 0, 1, 0, 0, 1};
    bad.triangleIndices = {0, 1, 7};
    MFnPluginData dataFn;
    MObject cacheObj = dataFn.create(zeb_QuorlinCacheData::id);
    static_cast<zeb_QuorlinCacheData*>(dataFn.data())->getCache()->add(zeb_cacheDataSet(bad, 1));
    ASSERT_TRUE(block.outputValue(zeb_QuorlinLoader::O_attributeObjCache).set(cacheObj));
    ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeEnableCaching).setBool(true));
    ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeDataStart).setInt(1));
    ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeDataEnd).setInt(1));
    ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeTimeStart).setInt(1));

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(node->compute(plug(zeb_QuorlinLoader::O_attributeMesh), block), MStatus::kSuccess);
    const std::string invalid = MStatus(MStatus::kInvalidParameter).errorString().asChar();
    const std::string failure = MStatus(MStatus::kFailure).errorString().asChar();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "6\n3\n"
              "Error Creating newGeoMesh" +
                  invalid + "\n" + "Error getNumUvsets" + invalid + "\n" + "Error set Uvs" +
                  invalid + "\n" + "Error set Uvs" + failure + "\n");
    EXPECT_TRUE(mayaapi::MessageLog::lines().empty());
}

// Outside registration Maya refuses every attribute dependency: each refusal is one line with
// its own message, and the initialization still reports success.
TEST(QuorlinNodeInitialize, EachRefusedDependencyIsReportedWithItsMessage) {
    ::testing::internal::CaptureStdout();
    const MStatus status = zeb_QuorlinLoader::initialize();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, MStatus::kSuccess);
    const std::string failure = MStatus(MStatus::kFailure).errorString().asChar();
    std::string expected;
    for (const char* message :
         {"Error AttribAffects Filename", "Error AttribAffects Time",
          "Error AttribAffects Padding Size", "Error AttribAffects Padding Char",
          "Error AttribAffects Padding Bool", "Error I_attributeDataStart Mesh",
          "Error I_attributeDataEnd Mesh", "Error I_attributeTimeStart Mesh",
          "Error AttribAffects ClearCache"})
        expected += message + failure + "\n";
    EXPECT_EQ(printed, expected);
}

TEST_F(QuorlinNode, FramesTheCacheCannotIndexKeepTheCacheObject) {
    // Frames at the end of what the cache can hold: the last cacheable one is added to a new
    // cache object; the first one beyond it is read from its file and the cache object on the
    // attribute stays, not replaced by a copy with the same frames.
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const int32_t lastCached = QuorlinFrameCache::kMaxIndexEntries - 2;
    for (int32_t frame : {lastCached, lastCached + 1, INT32_MAX}) {
        writeText(folder / ("walk" + std::to_string(frame) + ".obj"), stripObj(2));
    }
    ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeFilename).setString((folder / "walk#.obj").c_str()));
    ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributePaddingChar).setString("#"));
    ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeTimeStart).setInt(1));
    ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeTime).setMTime(MTime(1.0, MTime::kFilm)));
    auto cacheObject = [&]() {
        return block.outputValue(zeb_QuorlinLoader::O_attributeObjCache).asPluginData();
    };
    const struct {
        int32_t frame;
        bool cached;
    } cases[] = {{lastCached, true}, {lastCached + 1, false}, {INT32_MAX, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeDataStart).setInt(c.frame));
        ASSERT_TRUE(plug(zeb_QuorlinLoader::I_attributeDataEnd).setInt(c.frame));
        ASSERT_EQ(node->computeFrameNumber(block), c.frame);
        const MPxData* before = cacheObject();
        ASSERT_NE(before, nullptr);
        for (int evaluation = 0; evaluation < 2; ++evaluation) {
            MStatus status = MStatus::kSuccess;
            testing::internal::CaptureStdout();
            const QuorlinMeshData record = node->fetchFrameMesh(block, true, &status);
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(status, MStatus::kSuccess);
            EXPECT_EQ(record.triangleIndices.size(), 6u);
        }
        const auto* after = static_cast<const zeb_QuorlinCacheData*>(cacheObject());
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after != before, c.cached);
        EXPECT_EQ(after->getCache()->has(c.frame), c.cached);
        EXPECT_EQ(after->getCache()->getDataSets().size(), 1u);
    }
    EXPECT_TRUE(mayaapi::MessageLog::lines().empty());
}
