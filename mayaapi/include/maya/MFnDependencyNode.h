#pragma once

#include <mayaapi/Export.h>

#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

class MPxNode;

// Function set for nodes: their name, type and attributes.
class MAYAAPI_OPENMAYA MFnDependencyNode {
  public:
    MFnDependencyNode() = default;
    // kInvalidParameter for anything but a node that still exists.
    explicit MFnDependencyNode(const MObject& node, MStatus* status = nullptr);

    MString name(MStatus* status = nullptr) const;
    MString typeName(MStatus* status = nullptr) const;
    MTypeId typeId(MStatus* status = nullptr) const;
    // The node object the plug-in created; null once the node is deleted.
    MPxNode* userNode(MStatus* status = nullptr) const;

    unsigned int attributeCount(MStatus* status = nullptr) const;
    // In the order the type added them; the null object past the end.
    MObject attribute(unsigned int index, MStatus* status = nullptr) const;
    // By long or short name; the null object (kInvalidParameter) when there is none.
    MObject attribute(const MString& name, MStatus* status = nullptr) const;
    // The plug of the attribute with that long or short name; the null plug when there is none.
    MPlug findPlug(const MString& attributeName, MStatus* status = nullptr) const;

  private:
    MObject node_;
};
