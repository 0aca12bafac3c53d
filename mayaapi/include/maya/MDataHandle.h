#pragma once

#include <mayaapi/Export.h>

#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTime.h>

#include <memory>

class MPxData;
namespace mayaapi {
class NodeImpl;
}

// Access to one attribute value in a node's data block; borrowed, valid while the node exists. An
// invalid handle (from a failed lookup) reads 0, false, the empty text, a zero time and the null
// object, and ignores writes.
class MAYAAPI_OPENMAYA MDataHandle {
  public:
    MDataHandle() = default;

    bool isValid() const { return node_ != nullptr; }

    // Readers answer the neutral value of their kind for a value of another kind; booleans and
    // ints convert into each other.
    bool asBool() const;
    int asInt() const;
    MTime asTime() const;
    MString asString() const;
    // The data object held; the null object when no data is set.
    MObject data() const;
    // The plug-in data held; null when the value holds none. Owned by the data object.
    MPxData* asPluginData() const;

    // Writers store a value of the attribute's kind (else kInvalidParameter and no change); they
    // do not mark the attribute clean. A data object must be of the attribute's data kind (a mesh
    // data object, or plug-in data of the attribute's type); the null object clears it.
    MStatus set(bool value);
    MStatus set(int value);
    MStatus set(const MString& value);
    MStatus set(const MObject& data);
    MStatus setMTime(const MTime& value);

    // Marks the value clean: it is not computed again until an input it depends on changes.
    void setClean();

  private:
    friend class MDataBlock;
    MDataHandle(std::shared_ptr<mayaapi::NodeImpl> node, int index)
        : node_(std::move(node)), index_(index) {}
    std::shared_ptr<mayaapi::NodeImpl> node_;
    int index_ = -1;
};
