/*
 * Creates boolean and int attributes and reports which of the two an existing one is. A successful
 * create also attaches the function set to the new attribute, so flags can be set on it next.
 */
#include <maya/MFnNumericAttribute.h>

#include <climits>
#include <cmath>

#include "AttributeNames.h"
#include "Graph.h"

using mayaapi::AttributeImpl;
using mayaapi::ObjectAccess;

MFnNumericAttribute::MFnNumericAttribute(const MObject& attribute, MStatus* status) {
    MStatus result = attach(attribute, MFn::kNumericAttribute);
    if (status) *status = result;
}

MObject MFnNumericAttribute::create(const MString& longName, const MString& shortName,
                                    MFnNumericData::Type type, double defaultValue,
                                    MStatus* status) {
    bool ok = mayaapi::validAttributeNames(longName, shortName) &&
              (type == MFnNumericData::kBoolean || type == MFnNumericData::kInt);
    // An int default must convert without overflow.
    if (ok && type == MFnNumericData::kInt)
        ok = std::isfinite(defaultValue) && defaultValue > static_cast<double>(INT_MIN) - 1.0 &&
             defaultValue < static_cast<double>(INT_MAX) + 1.0;
    if (!ok) {
        // A failed create detaches the function set, so that flag calls after it cannot change the
        // attribute made before.
        attribute_ = MObject();
        if (status) *status = MS::kInvalidParameter;
        return MObject();
    }
    auto attr = std::make_shared<AttributeImpl>(MFn::kNumericAttribute);
    attr->name = longName.asChar();
    attr->shortName = shortName.asChar();
    attr->numeric = type;
    // A default of 0.5 becomes true for a boolean but 0 for an int, because the cast drops the
    // fraction. The open bounds above rest on this: 2147483647.5 is accepted and becomes INT_MAX,
    // while 2147483648.0 is refused.
    if (type == MFnNumericData::kBoolean)
        attr->defaultValue.b = defaultValue != 0.0;
    else
        attr->defaultValue.i = static_cast<int>(defaultValue);
    attribute_ = ObjectAccess::make(attr);
    if (status) *status = MS::kSuccess;
    return attribute_;
}

MFnNumericData::Type MFnNumericAttribute::unitType(MStatus* status) const {
    AttributeImpl* attr = mayaapi::attributeOf(attribute_);
    if (status) *status = attr ? MS::kSuccess : MS::kInvalidParameter;
    return attr ? attr->numeric : MFnNumericData::kInvalid;
}
