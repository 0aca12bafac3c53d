#pragma once

// Shared by the host tests, each built with TEST_PLUGIN naming the test plug-in's library.

#include <maya/MObject.h>
#include <mayaapi/Scene.h>

#include <string>

#include "TestPlatform.h"

// The test plug-in's count of Mesh evaluations held in a node's counter data.
inline int counterOf(const std::string& nodeName) {
    testplatform::LoadedLibrary library(TEST_PLUGIN);
    if (!library.loaded()) return -2;
    auto read = library.symbol<int (*)(const MObject*)>("testStripCounter");
    MObject node = mayaapi::Scene::findNode(nodeName.c_str());
    return read ? read(&node) : -2;
}
