#pragma once

#include <mayaapi/Export.h>

#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTime.h>

// Host side of the dependency graph: the nodes of the scene and the scene time. Plug-ins never call
// this; they reach their own nodes through MPxNode and the function sets.
namespace mayaapi {

class MAYAAPI_OPENMAYA Scene {
  public:
    // A node of a registered type, made by the type's creator and then post-constructed. The name
    // is made unique by numbering ("name" taken gives "name1", "name2", ...); an empty name gives
    // typeName followed by a number. kInvalidParameter for a name that is not a word of letters,
    // digits and underscores starting with a letter or underscore; kNotFound for an unknown type;
    // kFailure when the creator gives nothing.
    static MObject createNode(const MString& typeName, const MString& nodeName = MString(),
                              MStatus* status = nullptr);
    // Destroys the node and releases its values. kFailure while the node is being constructed or
    // evaluated; kInvalidParameter for anything but a node of the scene.
    static MStatus deleteNode(const MObject& node);
    // Deletes every node (resp. every node of a plug-in's types); kFailure, and nothing deleted,
    // while any of them is being constructed or evaluated.
    static MStatus deleteAllNodes();
    static MStatus deleteNodesOf(const MObject& plugin);
    // The null object when no node has that name.
    static MObject findNode(const MString& name);
    static unsigned int nodeCount();
    // True while a node is being constructed or is computing, or a scene file is being opened.
    static bool isBusy();

    // The scene time, frame 1 in the UI unit at start. Setting it marks what depends on
    // time-connected inputs dirty.
    static MTime currentTime();
    static MStatus setCurrentTime(const MTime& time);
    // Changes the UI unit (MTime::setUIUnit) and marks what depends on any time value dirty, since
    // the value that time inputs give in the UI unit changes.
    static MStatus setTimeUnit(MTime::Unit unit);

    // Connects the scene time to a time input. kFailure when the attribute is not a writable,
    // connectable time attribute or already has a connection; kInvalidParameter for a null plug.
    static MStatus connectTime(const MPlug& destination);
    static bool isTimeConnected(const MPlug& plug);
};

}  // namespace mayaapi
