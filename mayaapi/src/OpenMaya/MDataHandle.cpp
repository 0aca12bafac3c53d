/*
 * Gives typed access to one value slot of a node, picked by a node pointer and an index. Each read
 * and write is handed on to the node. A handle without a node reads as a default value and refuses
 * writes with kInvalidParameter.
 */
#include <maya/MDataHandle.h>

#include "Graph.h"

using mayaapi::ObjectAccess;
using mayaapi::PluginDataImpl;

bool MDataHandle::asBool() const {
    return node_ ? node_->readBool(index_) : false;
}

int MDataHandle::asInt() const {
    return node_ ? node_->readInt(index_) : 0;
}

MTime MDataHandle::asTime() const {
    return node_ ? node_->readTime(index_) : MTime();
}

MString MDataHandle::asString() const {
    return node_ ? MString(node_->readString(index_).c_str()) : MString();
}

MObject MDataHandle::data() const {
    return node_ ? node_->readData(index_) : MObject();
}

// Returns null when the slot holds anything but plug-in data. The pointer is borrowed: no
// reference to the holding object goes with it.
MPxData* MDataHandle::asPluginData() const {
    MObject held = data();
    auto* plugin = ObjectAccess::as<PluginDataImpl>(held, MFn::kPluginData);
    return plugin ? plugin->data : nullptr;
}

MStatus MDataHandle::set(bool value) {
    return node_ ? node_->writeBool(index_, value) : MStatus(MS::kInvalidParameter);
}

MStatus MDataHandle::set(int value) {
    return node_ ? node_->writeInt(index_, value) : MStatus(MS::kInvalidParameter);
}

MStatus MDataHandle::set(const MString& value) {
    return node_ ? node_->writeString(index_, value.asChar()) : MStatus(MS::kInvalidParameter);
}

MStatus MDataHandle::set(const MObject& data) {
    return node_ ? node_->writeData(index_, data) : MStatus(MS::kInvalidParameter);
}

MStatus MDataHandle::setMTime(const MTime& value) {
    return node_ ? node_->writeTime(index_, value) : MStatus(MS::kInvalidParameter);
}

// Clears the mark of this slot alone, and leaves a node that is no longer alive untouched.
void MDataHandle::setClean() {
    if (node_ && node_->alive) node_->dirty[index_] = 0;
}
