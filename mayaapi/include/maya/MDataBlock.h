#pragma once

#include <mayaapi/Export.h>

#include <maya/MDataHandle.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MStatus.h>

#include <memory>

namespace mayaapi {
class NodeImpl;
}

// A node's attribute values, as compute() and MPxNode::forceCache() give them.
class MAYAAPI_OPENMAYA MDataBlock {
  public:
    MDataBlock() = default;

    // The value of an input, computed first when it is dirty and computable; a time input that is
    // connected to the scene time reads the current time. An attribute that is not the node's
    // gives an invalid handle and kInvalidParameter.
    MDataHandle inputValue(const MObject& attribute, MStatus* status = nullptr);
    MDataHandle inputValue(const MPlug& plug, MStatus* status = nullptr);
    // The value as it stands, for writing; never computes.
    MDataHandle outputValue(const MObject& attribute, MStatus* status = nullptr);
    MDataHandle outputValue(const MPlug& plug, MStatus* status = nullptr);

    // Marks the value clean; kInvalidParameter for an attribute that is not the node's.
    MStatus setClean(const MPlug& plug);
    MStatus setClean(const MObject& attribute);

  private:
    friend class MPxNode;
    friend class mayaapi::NodeImpl;
    explicit MDataBlock(std::shared_ptr<mayaapi::NodeImpl> node) : node_(std::move(node)) {}
    std::shared_ptr<mayaapi::NodeImpl> node_;
};
