#pragma once

#include <mayaapi/Export.h>

#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MTypeId.h>

class MPxData;

// Function set for data objects of plug-in data types.
class MAYAAPI_OPENMAYA MFnPluginData {
  public:
    MFnPluginData() = default;
    // Attaches to object; kInvalidParameter when it is not plug-in data (the set stays unattached).
    explicit MFnPluginData(const MObject& object, MStatus* status = nullptr);

    // A new data object of the registered data type id, made by the type's creator, and attaches
    // the set to it. The object lives while a handle or an attribute value refers to it. An
    // unregistered id (kInvalidParameter) or a creator that gives nothing (kFailure) gives the
    // null object.
    MObject create(const MTypeId& id, MStatus* status = nullptr);

    // The attached object's data; null (and kInvalidParameter) when the set is not attached.
    // Owned by the data object.
    MPxData* data(MStatus* status = nullptr);
    const MPxData* constData(MStatus* status = nullptr) const;
    MTypeId typeId(MStatus* status = nullptr) const;

    MObject object() const { return object_; }

  private:
    MObject object_;
};
