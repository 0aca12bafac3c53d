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

// Lets the test plug-in's testStrip creator make `made` more nodes and then none; -1 for no limit.
inline bool limitStripCreation(int made) {
    testplatform::LoadedLibrary library(TEST_PLUGIN);
    auto limit = library.symbol<void (*)(int)>("testStripLimitCreation");
    if (!limit) return false;
    limit(made);
    return true;
}
