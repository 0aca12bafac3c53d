#pragma once

#include <mayaapi/Export.h>

#include <maya/MFn.h>

#include <memory>

namespace mayaapi {
class ObjectImpl;
class ObjectAccess;
}  // namespace mayaapi

// A handle to something the API owns: a node, an attribute, a data object, a plug-in. Copies refer
// to the same thing; a data object stays alive while any handle or attribute value refers to it.
// The default handle is the null object.
class MAYAAPI_OPENMAYA MObject {
  public:
    MObject() = default;

    bool isNull() const { return !impl_; }
    // kInvalid for the null object.
    MFn::Type apiType() const;

    // Identity: two handles are equal when they refer to the same thing (or are both null).
    bool operator==(const MObject& other) const { return impl_ == other.impl_; }
    bool operator!=(const MObject& other) const { return impl_ != other.impl_; }

    static const MObject kNullObj;

  private:
    friend class mayaapi::ObjectAccess;
    std::shared_ptr<mayaapi::ObjectImpl> impl_;
};
