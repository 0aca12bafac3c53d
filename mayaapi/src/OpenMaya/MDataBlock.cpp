/*
 * Gives compute access to its node's values through handles made of the node and an attribute's
 * index. inputValue first brings the value up to date, which can run a nested compute, while
 * outputValue hands out the slot as it stands.
 */
#include <maya/MDataBlock.h>

#include "Graph.h"

namespace {

MStatus report(MStatus* status, MStatus value) {
    if (status) *status = value;
    return value;
}

}  // namespace

MDataHandle MDataBlock::inputValue(const MObject& attribute, MStatus* status) {
    int index = node_ ? node_->indexOf(attribute) : -1;
    if (index < 0) {
        report(status, MS::kInvalidParameter);
        return MDataHandle();
    }
    node_->update(index);
    // Status tells only whether the attribute belongs to the node, not how the update went.
    report(status, MS::kSuccess);
    return MDataHandle(node_, index);
}

MDataHandle MDataBlock::inputValue(const MPlug& plug, MStatus* status) {
    return inputValue(plug.attribute(), status);
}

MDataHandle MDataBlock::outputValue(const MObject& attribute, MStatus* status) {
    int index = node_ ? node_->indexOf(attribute) : -1;
    if (index < 0) {
        report(status, MS::kInvalidParameter);
        return MDataHandle();
    }
    report(status, MS::kSuccess);
    return MDataHandle(node_, index);
}

MDataHandle MDataBlock::outputValue(const MPlug& plug, MStatus* status) {
    return outputValue(plug.attribute(), status);
}

MStatus MDataBlock::setClean(const MObject& attribute) {
    int index = node_ ? node_->indexOf(attribute) : -1;
    if (index < 0) return MS::kInvalidParameter;
    // update leaves a computed value's flag set after compute, so until it is cleared each further
    // update computes again.
    node_->dirty[index] = 0;
    return MS::kSuccess;
}

MStatus MDataBlock::setClean(const MPlug& plug) {
    return setClean(plug.attribute());
}
