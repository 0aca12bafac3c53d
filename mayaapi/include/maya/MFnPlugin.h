#pragma once

#include <mayaapi/Export.h>

#include <maya/MObject.h>
#include <maya/MPxData.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

// A plug-in library exports, under plain unmangled names:
//   PLUGIN_EXPORT const char MApiVersion[] = "200900";   // the API version it is built for
//   PLUGIN_EXPORT MStatus initializePlugin(MObject plugin);
//   PLUGIN_EXPORT MStatus uninitializePlugin(MObject plugin);
// The host reads MApiVersion, then calls initializePlugin on load and uninitializePlugin on unload.
#ifdef _WIN32
#define PLUGIN_EXPORT extern "C" __declspec(dllexport)
#else
#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// The entry points return MStatus under C linkage, as the host expects them: only C++ calls them,
// so clang's warning about a class returned from a C function does not apply.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
PLUGIN_EXPORT const char MApiVersion[];
PLUGIN_EXPORT MStatus initializePlugin(MObject plugin);
PLUGIN_EXPORT MStatus uninitializePlugin(MObject plugin);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// Makes a new object of a registered type; the API owns it from then on.
typedef void* (*MCreatorFunction)();
// Creates a node type's attributes; called once, while the type is being registered.
typedef MStatus (*MInitializeFunction)();

// Function set for the plug-in object that the host passes to the entry points. Types registered
// through it belong to that plug-in: only it can deregister them, and they go when it is unloaded.
// Type ids and type names are unique among all registered node and data types.
class MAYAAPI_OPENMAYA MFnPlugin {
  public:
    // Attaches to a plug-in object (kInvalidParameter for anything else; every operation of an
    // unattached set then fails). The identity is recorded while the plug-in is being loaded;
    // a set made at another time attaches without changing it.
    MFnPlugin(const MObject& plugin, const char* vendor = "Unknown",
              const char* version = "Unknown", const char* requiredApiVersion = "Any",
              MStatus* status = nullptr);

    MString name() const;
    MString vendor() const;
    MString version() const;
    MString apiVersion() const;

    // kInvalidParameter for an empty name, a null creator or an unsupported kind; kFailure (with an
    // error message) when the id or the name is taken.
    MStatus registerData(const MString& typeName, const MTypeId& typeId, MCreatorFunction creator,
                         MPxData::Type type = MPxData::kData);
    // kFailure (with an error message) when this plug-in registered no data type of that id, or
    // when objects of the type still exist.
    MStatus deregisterData(const MTypeId& typeId);

    // Registers a node type and runs its initialize function, which adds the type's attributes.
    // kInvalidParameter for an empty name, a missing function or an unsupported kind; kFailure
    // (with an error message) when the id or the name is taken, or when initialize fails or runs
    // while another type is being registered. The classification is accepted and not used.
    MStatus registerNode(const MString& typeName, const MTypeId& typeId, MCreatorFunction creator,
                         MInitializeFunction initialize, MPxNode::Type type = MPxNode::kDependNode,
                         const MString* classification = nullptr);
    // kFailure (with an error message) when this plug-in registered no node type of that id, or
    // when nodes of the type still exist.
    MStatus deregisterNode(const MTypeId& typeId);

  private:
    MObject plugin_;
};
