#pragma once

#include <mayaapi/Export.h>

#include <maya/MFnAttribute.h>
#include <maya/MFnData.h>
#include <maya/MTypeId.h>

// Function set for attributes that hold data: text, meshes, or a plug-in data type.
class MAYAAPI_OPENMAYA MFnTypedAttribute : public MFnAttribute {
  public:
    MFnTypedAttribute() = default;
    explicit MFnTypedAttribute(const MObject& attribute, MStatus* status = nullptr);

    // A new attribute of a built-in data kind (kString or kMesh), and attaches the set to it. The
    // default is the null object (no data; the empty text for kString) or a data object of the
    // kind. Empty names, another kind or a default of the wrong kind: kInvalidParameter and the
    // null object.
    MObject create(const MString& longName, const MString& shortName, MFnData::Type type,
                   const MObject& defaultValue = MObject::kNullObj, MStatus* status = nullptr);
    // The same for a plug-in data type, which must be registered already.
    MObject create(const MString& longName, const MString& shortName, const MTypeId& id,
                   const MObject& defaultValue = MObject::kNullObj, MStatus* status = nullptr);

    MFnData::Type attrType(MStatus* status = nullptr) const;
};
