/*
 * Provides the fallback behaviour of a plug-in node and the two calls that describe a node type's
 * attributes. Both calls work on the type in the session's initializing pointer and fail while it
 * is null. addAttribute gives an attribute its owner and index, which attributeAffects needs, so
 * attributes must be added before they are related.
 */
#include <maya/MPxNode.h>

#include <algorithm>

#include "Graph.h"

using mayaapi::AttributeImpl;
using mayaapi::NodeType;
using mayaapi::ObjectAccess;
using mayaapi::Session;

MPxNode::MPxNode() = default;
MPxNode::~MPxNode() = default;

void MPxNode::postConstructor() {}

MStatus MPxNode::compute(const MPlug&, MDataBlock&) {
    return MS::kUnknownParameter;
}

MObject MPxNode::thisMObject() const {
    return node_ ? ObjectAccess::make(node_->shared_from_this()) : MObject();
}

MDataBlock MPxNode::forceCache(MDGContext&) {
    return node_ ? MDataBlock(node_->shared_from_this()) : MDataBlock();
}

MStatus MPxNode::addAttribute(const MObject& attribute) {
    NodeType* type = Session::instance().initializing;
    if (!type) return MS::kFailure;
    AttributeImpl* attr = mayaapi::attributeOf(attribute);
    if (!attr) return MS::kInvalidParameter;
    // An attribute has room for one owner and one index, so it cannot join a second type while
    // owned.
    if (attr->owner) return MS::kFailure;
    for (size_t i = 0; i < type->attributes.size(); ++i) {
        const AttributeImpl* other = type->attribute(static_cast<int>(i));
        // Long and short names share one namespace, so a long name may not equal another
        // attribute's short name.
        if (other->name == attr->name || other->shortName == attr->shortName ||
            other->name == attr->shortName || other->shortName == attr->name)
            return MS::kFailure;
    }
    attr->owner = type;
    attr->index = static_cast<int>(type->attributes.size());
    type->attributes.push_back(attribute);
    type->affects.emplace_back();
    type->computed.push_back(0);
    return MS::kSuccess;
}

MStatus MPxNode::attributeAffects(const MObject& whenChanges, const MObject& isAffected) {
    NodeType* type = Session::instance().initializing;
    if (!type) return MS::kFailure;
    AttributeImpl* from = mayaapi::attributeOf(whenChanges);
    AttributeImpl* to = mayaapi::attributeOf(isAffected);
    if (!from || !to || from->owner != type || to->owner != type) return MS::kInvalidParameter;
    auto& targets = type->affects[from->index];
    if (std::find(targets.begin(), targets.end(), to->index) == targets.end())
        targets.push_back(to->index);
    // makeNode copies these flags, so a computed attribute starts dirty in each new node.
    type->computed[to->index] = 1;
    return MS::kSuccess;
}
