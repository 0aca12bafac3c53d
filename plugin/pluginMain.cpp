// The library's entry points: what the host reads and calls when it loads and unloads the plug-in.

#include <maya/MFnPlugin.h>
#include <maya/MGlobal.h>
#include <maya/MObject.h>
#include <maya/MPxData.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

#include "zeb_QuorlinCacheData.h"
#include "zeb_QuorlinLoader.h"

// The 64-bit and the 32-bit builds register under different version texts.
#ifndef QUORLIN_PLUGIN_VERSION
#define QUORLIN_PLUGIN_VERSION "1.5"
#endif

PLUGIN_EXPORT const char MApiVersion[] = "200900";

namespace {

// A refused registration must not pass for a loaded plug-in: it is shown with the call's name.
void reportFailure(const char* call, const MStatus& status) {
    MGlobal::displayError(MString(call) + " failed " + status.errorString());
}

}  // namespace

PLUGIN_EXPORT MStatus initializePlugin(MObject obj) {
    MFnPlugin plugin(obj, "Orvane K. Brannock", QUORLIN_PLUGIN_VERSION, "Any");
    MStatus stat = MStatus::kSuccess;

    // The data type first: the node's cache attribute is of this type.
    stat = plugin.registerData(zeb_QuorlinCacheData::typeName, zeb_QuorlinCacheData::id,
                               zeb_QuorlinCacheData::creator, MPxData::kData);
    if (stat != MStatus::kSuccess) {
        reportFailure("registerData", stat);
        return stat;
    }
    stat = plugin.registerNode(zeb_QuorlinLoader::typeName, zeb_QuorlinLoader::id,
                               zeb_QuorlinLoader::creator, zeb_QuorlinLoader::initialize,
                               MPxNode::kDependNode);
    if (stat != MStatus::kSuccess) {
        reportFailure("registerNode", stat);
        plugin.deregisterData(zeb_QuorlinCacheData::id);
        return stat;
    }

    // The menu script is optional: the plug-in works without it, so its outcome is not examined.
    MGlobal::executeCommand("source \"zeb_QuorlinImporter.mel\"", false, false);
    MGlobal::executeCommand("zeb_QuorlinInitMenu", false, false);
    return MStatus::kSuccess;
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject obj) {
    MFnPlugin plugin(obj, "Unknown", "Unknown", "Any");
    MStatus result = MStatus::kSuccess;

    // Both are attempted; the first refusal is the one returned.
    MStatus stat = plugin.deregisterData(zeb_QuorlinCacheData::id);
    if (stat != MStatus::kSuccess) {
        reportFailure("deregisterData", stat);
        result = stat;
    }
    stat = plugin.deregisterNode(zeb_QuorlinLoader::id);
    if (stat != MStatus::kSuccess) {
        reportFailure("deregisterNode", stat);
        if (result == MStatus::kSuccess) result = stat;
    }
    return result;
}
