#pragma once

#include <mayaapi/Export.h>

#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

// Host side of plug-in loading: the host opens a plug-in object around the calls of a library's
// entry points, and closes it once the library is unloaded. Plug-ins never call this.
namespace mayaapi {

class MAYAAPI_OPENMAYA PluginRegistry {
  public:
    // A new plug-in object in the loading state, in which MFnPlugin records the identity. Its name
    // must be unique among open plug-ins (else kFailure and the null object).
    static MObject open(const MString& name, const MString& path, MStatus* status = nullptr);
    // Ends the loading state.
    static MStatus markLoaded(const MObject& plugin);
    // Removes the plug-in object. Types that it left registered are removed too, with a warning,
    // when nothing of theirs is alive; otherwise kFailure and nothing changes.
    static MStatus close(const MObject& plugin);

    static MObject find(const MString& name);
    // True while nodes or data objects of the plug-in's types exist.
    static bool inUse(const MObject& plugin);
    // Number of node types and data types the plug-in has registered.
    static unsigned int typeCount(const MObject& plugin);
    static bool isDataTypeRegistered(const MString& name);
    static bool isNodeTypeRegistered(const MString& name);
    // Live objects of a registered data type; 0 for an unknown name.
    static unsigned int liveDataObjects(const MString& typeName);
};

}  // namespace mayaapi
