/*
 * Holds the part shared by the attribute function sets: attaching to an attribute object, reading
 * its names, and switching its boolean properties. The public flag methods pass a pointer to the
 * AttributeImpl member they mean to one common setter or getter, so the null check is written once
 * for each direction.
 */
#include <maya/MFnAttribute.h>

#include "Graph.h"

using mayaapi::AttributeImpl;

// On failure attribute_ stays null, so later setters return kFailure and getters give false or
// empty text.
MFnAttribute::MFnAttribute(const MObject& attribute, MStatus* status) {
    bool ok = mayaapi::attributeOf(attribute) != nullptr;
    if (ok) attribute_ = attribute;
    if (status) *status = ok ? MS::kSuccess : MS::kInvalidParameter;
}

// The typed function sets call this from their constructors to insist on one kind. A mismatch
// drops the earlier attachment too, so no stale attribute is edited by mistake. A null object
// reports kInvalid and is refused for any real kind.
MStatus MFnAttribute::attach(const MObject& attribute, MFn::Type kind) {
    if (attribute.apiType() != kind) {
        attribute_ = MObject();
        return MS::kInvalidParameter;
    }
    attribute_ = attribute;
    return MS::kSuccess;
}

MString MFnAttribute::name() const {
    AttributeImpl* attr = mayaapi::attributeOf(attribute_);
    return attr ? MString(attr->name.c_str()) : MString();
}

MString MFnAttribute::shortName() const {
    AttributeImpl* attr = mayaapi::attributeOf(attribute_);
    return attr ? MString(attr->shortName.c_str()) : MString();
}

namespace {

MStatus setFlag(const MObject& attribute, bool AttributeImpl::*flag, bool state) {
    AttributeImpl* attr = mayaapi::attributeOf(attribute);
    if (!attr) return MS::kFailure;
    attr->*flag = state;
    return MS::kSuccess;
}

// False means either a cleared flag or no attribute; callers cannot tell the two apart here.
bool getFlag(const MObject& attribute, bool AttributeImpl::*flag) {
    AttributeImpl* attr = mayaapi::attributeOf(attribute);
    return attr ? attr->*flag : false;
}

}  // namespace

MStatus MFnAttribute::setReadable(bool state) {
    return setFlag(attribute_, &AttributeImpl::readable, state);
}
MStatus MFnAttribute::setWritable(bool state) {
    return setFlag(attribute_, &AttributeImpl::writable, state);
}
MStatus MFnAttribute::setConnectable(bool state) {
    return setFlag(attribute_, &AttributeImpl::connectable, state);
}
MStatus MFnAttribute::setStorable(bool state) {
    return setFlag(attribute_, &AttributeImpl::storable, state);
}
MStatus MFnAttribute::setKeyable(bool state) {
    return setFlag(attribute_, &AttributeImpl::keyable, state);
}
MStatus MFnAttribute::setHidden(bool state) {
    return setFlag(attribute_, &AttributeImpl::hidden, state);
}

bool MFnAttribute::isReadable() const {
    return getFlag(attribute_, &AttributeImpl::readable);
}
bool MFnAttribute::isWritable() const {
    return getFlag(attribute_, &AttributeImpl::writable);
}
bool MFnAttribute::isConnectable() const {
    return getFlag(attribute_, &AttributeImpl::connectable);
}
bool MFnAttribute::isStorable() const {
    return getFlag(attribute_, &AttributeImpl::storable);
}
bool MFnAttribute::isKeyable() const {
    return getFlag(attribute_, &AttributeImpl::keyable);
}
bool MFnAttribute::isHidden() const {
    return getFlag(attribute_, &AttributeImpl::hidden);
}
