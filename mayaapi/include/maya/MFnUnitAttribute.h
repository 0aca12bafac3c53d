#pragma once

#include <mayaapi/Export.h>

#include <maya/MFnAttribute.h>

// Function set for attributes with a unit; only time is modelled.
class MAYAAPI_OPENMAYA MFnUnitAttribute : public MFnAttribute {
  public:
    enum Type {
        kInvalid = 0,
        kTime,
    };

    MFnUnitAttribute() = default;
    explicit MFnUnitAttribute(const MObject& attribute, MStatus* status = nullptr);

    // A new attribute, and attaches the set to it. A time default is in the UI unit current at
    // creation (frame 1.0 at film by default). Empty names, another type or a default that is not a
    // finite number: kInvalidParameter and the null object.
    MObject create(const MString& longName, const MString& shortName, Type type,
                   double defaultValue = 0.0, MStatus* status = nullptr);

    Type unitType(MStatus* status = nullptr) const;
};
