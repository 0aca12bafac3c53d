#pragma once

#include <mayaapi/Export.h>

#include <maya/MDGContext.h>
#include <maya/MDataBlock.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MStatus.h>

namespace mayaapi {
class NodeImpl;
}

// Base class of a plug-in's node type. The graph creates a node through the type's registered
// creator, then calls postConstructor(); it calls compute() for a dirty value that is requested,
// and destroys the node through the virtual destructor when the node is deleted.
class MAYAAPI_OPENMAYA MPxNode {
  public:
    enum Type {
        kDependNode,  // a plain dependency node
    };

    MPxNode();
    virtual ~MPxNode();

    // Runs once the node is part of the graph; thisMObject() and forceCache() work from here on.
    virtual void postConstructor();
    // Computes plug's value into the data block and marks it clean. The default computes nothing
    // and answers kUnknownParameter.
    virtual MStatus compute(const MPlug& plug, MDataBlock& dataBlock);

    // This node; the null object inside the creator and the constructor.
    MObject thisMObject() const;
    // The node's data block outside compute(); an empty block before postConstructor().
    MDataBlock forceCache(MDGContext& context = MDGContext::fsNormal);

    // Only while the type's initialize function runs (else kFailure). addAttribute takes each
    // attribute once, with names unique within the type (kFailure otherwise; kInvalidParameter for
    // the null object). attributeAffects makes isAffected depend on whenChanges; both must have
    // been added to the type (kInvalidParameter otherwise).
    static MStatus addAttribute(const MObject& attribute);
    static MStatus attributeAffects(const MObject& whenChanges, const MObject& isAffected);

    MPxNode(const MPxNode&) = delete;
    MPxNode& operator=(const MPxNode&) = delete;

  private:
    friend class mayaapi::NodeImpl;
    mayaapi::NodeImpl* node_ = nullptr;
};
