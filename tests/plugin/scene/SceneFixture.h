#pragma once

#include <gtest/gtest.h>
#include <maya/MFnMesh.h>
#include <maya/MFnPluginData.h>
#include <maya/MPlug.h>
#include <maya/MPxData.h>
#include <maya/MTime.h>
#include <mayaapi/MessageLog.h>
#include <mayaapi/Scene.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../SequenceFiles.h"
#include "Host.h"
#include "QuorlinFrameCache.h"
#include "zeb_QuorlinCacheData.h"

// A host with the plug-in loaded and one zebQuorlin node, "q", and a temporary folder for its
// files. Messages shown through the API are collected; standard error is kept out of the log.
class QuorlinScene : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        mayaapi::MessageLog::clear();
        ::testing::internal::CaptureStderr();
        host = std::make_unique<quorlin::Host>(results);
        ASSERT_TRUE(host->loadPlugin(QUORLIN_PLUGIN_PATH));
        ASSERT_TRUE(host->createNode("zebQuorlin", "q"));
        mayaapi::MessageLog::clear();
    }
    void TearDown() override {
        host.reset();
        ::testing::internal::GetCapturedStderr();
        MTime::setUIUnit(MTime::kFilm);
        mayaapi::Scene::setCurrentTime(MTime(1.0, MTime::kFilm));
    }

    void set(const std::string& attribute, int value) {
        EXPECT_TRUE(host->setAttr("q." + attribute, value)) << attribute;
    }
    void setText(const std::string& attribute, const std::string& value) {
        EXPECT_TRUE(host->setAttrString("q." + attribute, value)) << attribute;
    }
    void setTime(double time) { EXPECT_TRUE(host->setAttrTime("q.InTime", time)); }

    // The sequence's naming and frame range in one go.
    void sequence(const std::string& fileName, const std::string& paddingChar, bool leadingZeros,
                  int paddingSize, int start, int stop, int display) {
        setText("Filename", fileName);
        setText("PaddingChar", paddingChar);
        EXPECT_TRUE(host->setAttr("q.LeadingZeros", leadingZeros));
        set("PaddingSize", paddingSize);
        set("StartFrame", start);
        set("StopFrame", stop);
        set("DisplayFrame", display);
    }
    void caching(bool on) { EXPECT_TRUE(host->setAttr("q.EnableCaching", on)); }

    // Evaluates Mesh (when dirty) and gives its triangle count; -1 when it holds no mesh.
    int meshTriangles() {
        MPlug plug = host->findPlug("q.Mesh");
        MObject data = plug.asMObject();
        MStatus status;
        MFnMesh mesh(data, &status);
        return status ? mesh.numPolygons() : -1;
    }
    int meshVertices() {
        MFnMesh mesh(host->findPlug("q.Mesh").asMObject());
        return mesh.numVertices();
    }

    // Evaluates ClearCache, the way the graph does when something asks for it.
    void clearCache() {
        EXPECT_TRUE(host->setAttr("q.ClearCacheIn", !clearToggle));
        clearToggle = !clearToggle;
        host->findPlug("q.ClearCache").asBool();
    }

    // The frames in the node's cache, in the order they were added; {-1} when Obj-Cache holds no
    // cache. The plug-in's data object is read through this tree's own definition of the class.
    std::vector<int32_t> cachedFrames() {
        MObject data = host->findPlug("q.Obj-Cache").asMObject();
        const MPxData* px = MFnPluginData(data).constData();
        if (px == nullptr || std::string(px->name().asChar()) != "QuorlinCache") return {-1};
        const QuorlinFrameCache* cache = static_cast<const zeb_QuorlinCacheData*>(px)->getCache();
        std::vector<int32_t> frames;
        for (const zeb_cacheDataSet& set : cache->getDataSets()) frames.push_back(set.getFrame());
        return frames;
    }

    std::vector<std::string> messages() const { return mayaapi::MessageLog::lines(); }

    TempFolder folder;
    std::ostringstream results;
    std::unique_ptr<quorlin::Host> host;
    bool clearToggle = false;
};
