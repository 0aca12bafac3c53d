/*
 * Creates time attributes and reports their unit type. Time is the only kind that create accepts;
 * other types, bad names and defaults that are not finite are refused, and the function set is
 * then detached.
 */
#include <maya/MFnUnitAttribute.h>

#include <cmath>

#include "AttributeNames.h"
#include "Graph.h"

using mayaapi::AttributeImpl;
using mayaapi::ObjectAccess;

MFnUnitAttribute::MFnUnitAttribute(const MObject& attribute, MStatus* status) {
    MStatus result = attach(attribute, MFn::kUnitAttribute);
    if (status) *status = result;
}

MObject MFnUnitAttribute::create(const MString& longName, const MString& shortName, Type type,
                                 double defaultValue, MStatus* status) {
    if (!mayaapi::validAttributeNames(longName, shortName) || type != kTime ||
        !std::isfinite(defaultValue)) {
        attribute_ = MObject();
        if (status) *status = MS::kInvalidParameter;
        return MObject();
    }
    auto attr = std::make_shared<AttributeImpl>(MFn::kUnitAttribute);
    attr->name = longName.asChar();
    attr->shortName = shortName.asChar();
    attr->unit = type;
    // The plain number is read in the UI time unit in force at this moment: at 24 frames per
    // second, a default of 48 means two seconds.
    attr->defaultValue.t = MTime(defaultValue, MTime::uiUnit());
    attribute_ = ObjectAccess::make(attr);
    if (status) *status = MS::kSuccess;
    return attribute_;
}

MFnUnitAttribute::Type MFnUnitAttribute::unitType(MStatus* status) const {
    AttributeImpl* attr = mayaapi::attributeOf(attribute_);
    if (status) *status = attr ? MS::kSuccess : MS::kInvalidParameter;
    return attr ? attr->unit : kInvalid;
}
