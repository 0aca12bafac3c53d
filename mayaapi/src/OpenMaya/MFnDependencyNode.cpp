/*
 * Looks up a node's name, type data and attributes, and makes plugs for them. The queries check
 * again that the node is alive, since it may go away after the function set was attached.
 * Attributes come from the node's type, so they are listed in type order.
 */
#include <maya/MFnDependencyNode.h>

#include "Graph.h"

using mayaapi::AttributeImpl;
using mayaapi::NodeImpl;

namespace {

// Writes the status on success as well as failure, so callers that fail later must overwrite it.
NodeImpl* report(const MObject& node, MStatus* status) {
    NodeImpl* impl = mayaapi::liveNode(node);
    if (status) *status = impl ? MS::kSuccess : MS::kInvalidParameter;
    return impl;
}

}  // namespace

MFnDependencyNode::MFnDependencyNode(const MObject& node, MStatus* status) {
    if (report(node, status)) node_ = node;
}

MString MFnDependencyNode::name(MStatus* status) const {
    NodeImpl* impl = report(node_, status);
    return impl ? MString(impl->name.c_str()) : MString();
}

MString MFnDependencyNode::typeName(MStatus* status) const {
    NodeImpl* impl = report(node_, status);
    return impl ? MString(impl->type->name.c_str()) : MString();
}

MTypeId MFnDependencyNode::typeId(MStatus* status) const {
    NodeImpl* impl = report(node_, status);
    return impl ? impl->type->id : MTypeId();
}

MPxNode* MFnDependencyNode::userNode(MStatus* status) const {
    NodeImpl* impl = report(node_, status);
    return impl ? impl->px : nullptr;
}

unsigned int MFnDependencyNode::attributeCount(MStatus* status) const {
    NodeImpl* impl = report(node_, status);
    return impl ? static_cast<unsigned int>(impl->type->attributes.size()) : 0u;
}

MObject MFnDependencyNode::attribute(unsigned int index, MStatus* status) const {
    NodeImpl* impl = report(node_, status);
    // A type with 3 attributes accepts indices 0 to 2. The status is set again because report has
    // already stored success for a live node.
    if (!impl || index >= impl->type->attributes.size()) {
        if (status) *status = MS::kInvalidParameter;
        return MObject();
    }
    return impl->type->attributes[index];
}

// Matches the long or the short name; the first match in type order wins.
MObject MFnDependencyNode::attribute(const MString& name, MStatus* status) const {
    NodeImpl* impl = report(node_, status);
    if (impl) {
        for (const MObject& attribute : impl->type->attributes) {
            AttributeImpl* attr = mayaapi::attributeOf(attribute);
            if (attr->name == name.asChar() || attr->shortName == name.asChar()) return attribute;
        }
    }
    if (status) *status = MS::kInvalidParameter;
    return MObject();
}

// The status tells how the name lookup went. The plug constructor then checks the node and
// attribute pair itself.
MPlug MFnDependencyNode::findPlug(const MString& attributeName, MStatus* status) const {
    MObject attr = attribute(attributeName, status);
    return attr.isNull() ? MPlug() : MPlug(node_, attr);
}
