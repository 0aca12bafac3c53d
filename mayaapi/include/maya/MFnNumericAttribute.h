#pragma once

#include <mayaapi/Export.h>

#include <maya/MFnAttribute.h>
#include <maya/MFnNumericData.h>

// Function set for numeric attributes (booleans and ints).
class MAYAAPI_OPENMAYA MFnNumericAttribute : public MFnAttribute {
  public:
    MFnNumericAttribute() = default;
    explicit MFnNumericAttribute(const MObject& attribute, MStatus* status = nullptr);

    // A new attribute, and attaches the set to it. The default is converted to the type (a boolean
    // is true for any non-zero value; an int is truncated, and a default outside the int range or
    // not a number is kInvalidParameter). Empty names or an unsupported type: kInvalidParameter and
    // the null object.
    MObject create(const MString& longName, const MString& shortName, MFnNumericData::Type type,
                   double defaultValue = 0.0, MStatus* status = nullptr);

    MFnNumericData::Type unitType(MStatus* status = nullptr) const;
};
