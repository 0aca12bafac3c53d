/*
 * Creates attributes that hold strings, meshes or plug-in data. There is one create for the
 * built-in kinds and one that takes the type id of registered plug-in data. Both check names, type
 * and default value first, and attach the function set only to a finished attribute.
 */
#include <maya/MFnTypedAttribute.h>

#include "AttributeNames.h"
#include "Graph.h"

using mayaapi::AttributeImpl;
using mayaapi::ObjectAccess;

MFnTypedAttribute::MFnTypedAttribute(const MObject& attribute, MStatus* status) {
    MStatus result = attach(attribute, MFn::kTypedAttribute);
    if (status) *status = result;
}

namespace {

// Detaches the function set as well, so that flag calls after a failed create cannot reach an
// attribute attached earlier.
MObject fail(MObject& attached, MStatus* status) {
    attached = MObject();
    if (status) *status = MS::kInvalidParameter;
    return MObject();
}

}  // namespace

MObject MFnTypedAttribute::create(const MString& longName, const MString& shortName,
                                  MFnData::Type type, const MObject& defaultValue,
                                  MStatus* status) {
    if (!mayaapi::validAttributeNames(longName, shortName) ||
        (type != MFnData::kString && type != MFnData::kMesh))
        return fail(attribute_, status);
    auto attr = std::make_shared<AttributeImpl>(MFn::kTypedAttribute);
    attr->name = longName.asChar();
    attr->shortName = shortName.asChar();
    // Must be set before the default value is checked, since accepts is asked on this very
    // attribute. A string attribute takes only a null default.
    attr->data = type;
    // Text defaults are the empty text: no string data objects are modelled.
    if (type == MFnData::kString ? !defaultValue.isNull() : !attr->accepts(defaultValue))
        return fail(attribute_, status);
    attr->defaultValue.data = defaultValue;
    attribute_ = ObjectAccess::make(attr);
    if (status) *status = MS::kSuccess;
    return attribute_;
}

MObject MFnTypedAttribute::create(const MString& longName, const MString& shortName,
                                  const MTypeId& id, const MObject& defaultValue, MStatus* status) {
    // The data type has to be registered before an attribute can name it.
    if (!mayaapi::validAttributeNames(longName, shortName) ||
        !mayaapi::Session::instance().findDataType(id))
        return fail(attribute_, status);
    auto attr = std::make_shared<AttributeImpl>(MFn::kTypedAttribute);
    attr->name = longName.asChar();
    attr->shortName = shortName.asChar();
    attr->data = MFnData::kPlugin;
    // Stored before accepts runs, so the default is judged against this type id.
    attr->pluginType = id;
    if (!attr->accepts(defaultValue)) return fail(attribute_, status);
    attr->defaultValue.data = defaultValue;
    attribute_ = ObjectAccess::make(attr);
    if (status) *status = MS::kSuccess;
    return attribute_;
}

// Attributes made from a type id report kPlugin here, whatever the id is.
MFnData::Type MFnTypedAttribute::attrType(MStatus* status) const {
    AttributeImpl* attr = mayaapi::attributeOf(attribute_);
    if (status) *status = attr ? MS::kSuccess : MS::kInvalidParameter;
    return attr ? attr->data : MFnData::kInvalid;
}
