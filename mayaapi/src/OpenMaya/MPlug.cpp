/*
 * Reads and sets one attribute value on one node. Every access first finds the node and the
 * attribute's index again, so a plug whose node has gone fails cleanly. Reads bring the value up
 * to date before returning it, while writes go through a common routine that also keeps the dirty
 * marks right. The context argument of the readers is not used.
 */
#include <maya/MPlug.h>

#include "Graph.h"

using mayaapi::NodeImpl;

namespace {

// The node and attribute index of a plug, or null when the plug no longer names a value.
NodeImpl* resolve(const MObject& node, const MObject& attribute, int& index) {
    NodeImpl* impl = mayaapi::liveNode(node);
    index = impl ? impl->indexOf(attribute) : -1;
    return index >= 0 ? impl : nullptr;
}

// Brings the value up to date and reports how that went.
NodeImpl* fetch(const MObject& node, const MObject& attribute, int& index, MStatus* status) {
    NodeImpl* impl = resolve(node, attribute, index);
    if (!impl) {
        if (status) *status = MS::kInvalidParameter;
        return nullptr;
    }
    // The node is returned even if the update failed, so a reader still gives the stored value and
    // the status alone tells of the failure.
    MStatus updated = impl->update(index);
    if (status) *status = updated;
    return impl;
}

}  // namespace

// A pair that does not resolve leaves the plug null, and index is then of no use.
MPlug::MPlug(const MObject& node, const MObject& attribute) {
    int index;
    if (resolve(node, attribute, index)) {
        node_ = node;
        attribute_ = attribute;
    }
}

MString MPlug::name() const {
    int index;
    NodeImpl* impl = resolve(node_, attribute_, index);
    if (!impl) return MString();
    return MString((impl->name + "." + impl->attribute(index)->name).c_str());
}

// Accepts boolean and int attributes alike, as asInt does. The type is checked only when the
// caller asked for a status and the update went well, so a failed update is not hidden by a type
// error. The read takes place either way.
bool MPlug::asBool(MDGContext&, MStatus* status) const {
    int index;
    NodeImpl* impl = fetch(node_, attribute_, index, status);
    if (impl && status && *status && !impl->attribute(index)->isBool() &&
        !impl->attribute(index)->isInt())
        *status = MS::kInvalidParameter;
    return impl ? impl->readBool(index) : false;
}

int MPlug::asInt(MDGContext&, MStatus* status) const {
    int index;
    NodeImpl* impl = fetch(node_, attribute_, index, status);
    if (impl && status && *status && !impl->attribute(index)->isBool() &&
        !impl->attribute(index)->isInt())
        *status = MS::kInvalidParameter;
    return impl ? impl->readInt(index) : 0;
}

MString MPlug::asString(MDGContext&, MStatus* status) const {
    int index;
    NodeImpl* impl = fetch(node_, attribute_, index, status);
    if (impl && status && *status && !impl->attribute(index)->isString())
        *status = MS::kInvalidParameter;
    return impl ? MString(impl->readString(index).c_str()) : MString();
}

MTime MPlug::asMTime(MDGContext&, MStatus* status) const {
    int index;
    NodeImpl* impl = fetch(node_, attribute_, index, status);
    if (impl && status && *status && !impl->attribute(index)->isTime())
        *status = MS::kInvalidParameter;
    return impl ? impl->readTime(index) : MTime();
}

// Follows the same order as the other readers: update, then the type check, then the read.
MObject MPlug::asMObject(MDGContext&, MStatus* status) const {
    int index;
    NodeImpl* impl = fetch(node_, attribute_, index, status);
    if (impl && status && *status && !impl->attribute(index)->holdsData())
        *status = MS::kInvalidParameter;
    return impl ? impl->readData(index) : MObject();
}

namespace {

// Common part of the setters: the checks, then the write, then the dirty marks.
template <class Write>
MStatus setValue(const MObject& node, const MObject& attribute, Write write) {
    int index;
    NodeImpl* impl = resolve(node, attribute, index);
    if (!impl) return MS::kInvalidParameter;
    // A locked or time-driven value gives kFailure, which sets it apart from the kInvalidParameter
    // of a plug that names nothing. Writing to a time-connected value would put the setter in
    // conflict with its input.
    if (!impl->attribute(index)->writable || impl->timeConnected[index]) return MS::kFailure;
    MStatus status = write(*impl, index);
    // A refused write returns before the dirty marks change, so neither this value nor its
    // dependents are affected.
    if (!status) return status;
    // A value set from outside stands until an input it depends on changes.
    impl->dirty[index] = 0;
    // Values computed from this one are now out of date and must be worked out again on their next
    // read.
    impl->markDirtyFrom(index);
    return MS::kSuccess;
}

}  // namespace

// The setters differ only in the write they pass; setValue runs it once the plug has resolved and
// may be written.
MStatus MPlug::setBool(bool value) {
    return setValue(node_, attribute_, [&](NodeImpl& n, int i) { return n.writeBool(i, value); });
}

MStatus MPlug::setInt(int value) {
    return setValue(node_, attribute_, [&](NodeImpl& n, int i) { return n.writeInt(i, value); });
}

MStatus MPlug::setString(const MString& value) {
    return setValue(node_, attribute_,
                    [&](NodeImpl& n, int i) { return n.writeString(i, value.asChar()); });
}

MStatus MPlug::setMTime(const MTime& value) {
    return setValue(node_, attribute_, [&](NodeImpl& n, int i) { return n.writeTime(i, value); });
}

MStatus MPlug::setMObject(const MObject& data) {
    return setValue(node_, attribute_, [&](NodeImpl& n, int i) { return n.writeData(i, data); });
}
