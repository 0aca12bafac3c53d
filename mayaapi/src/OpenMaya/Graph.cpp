/*
 * Keeps the values of a node and recomputes them on demand. An attribute's index within its node
 * type selects the matching slot in values, dirty, timeConnected and computing, which therefore
 * run parallel. markDirtyFrom spreads a change along the type's affects lists; update later runs
 * the plug-in's compute for a dirty computed slot, and that compute reads its inputs through an
 * MDataBlock, which may update further slots. Once destroy has run, reads give neutral values and
 * writes are refused.
 */
#include "Graph.h"

#include <deque>

namespace mayaapi {

// A mesh is matched by kind and plug-in data by its type's id as well. A string attribute accepts
// nothing but the null object here, since its text is not kept as an object.
bool AttributeImpl::accepts(const MObject& object) const {
    if (object.isNull()) return true;
    if (kind != MFn::kTypedAttribute) return false;
    if (data == MFnData::kMesh) return object.apiType() == MFn::kMeshData;
    if (data == MFnData::kPlugin) {
        auto* plugin = ObjectAccess::as<PluginDataImpl>(object, MFn::kPluginData);
        return plugin && plugin->type->id == pluginType;
    }
    return false;
}

AttributeImpl* NodeType::attribute(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= attributes.size()) return nullptr;
    return static_cast<AttributeImpl*>(ObjectAccess::impl(attributes[index]).get());
}

// Attribute objects can outlive the type through other handles. Clearing owner leaves them no
// dangling pointer, and indexOf then answers -1 for them.
void NodeType::orphanAttributes() {
    for (size_t i = 0; i < attributes.size(); ++i) {
        AttributeImpl* attr = attribute(static_cast<int>(i));
        attr->owner = nullptr;
        attr->index = -1;
    }
}

int NodeImpl::indexOf(const MObject& attribute) const {
    if (!alive) return -1;
    AttributeImpl* attr = attributeOf(attribute);
    // The owner is compared because an attribute of another type may carry an index that also
    // exists here and would select the wrong value.
    return attr && attr->owner == type.get() ? attr->index : -1;
}

MPlug NodeImpl::plug(int index) {
    return MPlug(ObjectAccess::make(shared_from_this()), type->attributes[index]);
}

MStatus NodeImpl::update(int index) {
    if (!alive || index < 0 || static_cast<size_t>(index) >= values.size()) return MS::kSuccess;
    // The scene time is copied at each update, whether or not the slot is dirty, and compute is
    // never asked for it.
    if (timeConnected[index]) {
        values[index].t = Session::instance().currentTime;
        dirty[index] = 0;
        return MS::kSuccess;
    }
    if (!dirty[index] || !type->computed[index]) return MS::kSuccess;
    // A value that its own computation asks for again is read as it stands.
    if (computing[index]) return MS::kSuccess;
    // Plug-in code may drop the other references to this node during compute. Declared before
    // computingNow, this one is released after it, so that its destructor still has a node to
    // write to.
    std::shared_ptr<NodeImpl> keep = shared_from_this();
    // Marks the computation for its whole extent, also when compute throws, so that an
    // exception out of a plug-in cannot leave the node busy for good.
    struct Computing {
        NodeImpl& node;
        int index;
        Computing(NodeImpl& n, int i) : node(n), index(i) {
            node.computing[index] = 1;
            ++node.busy;
        }
        ~Computing() {
            --node.busy;
            node.computing[index] = 0;
        }
    } computingNow(*this, index);
    MPlug request = plug(index);
    MDataBlock block(keep);
    return px->compute(request, block);
}

// Walks the affects lists breadth first. If 0 affects 1 and 1 affects 2, starting at 0 marks 1 and
// 2 but not 0 itself, even when a cycle leads back to it; seen also ends such cycles. index must
// be in range, as it is not checked here.
void NodeImpl::markDirtyFrom(int index) {
    if (!alive) return;
    std::vector<char> seen(values.size(), 0);
    std::deque<int> queue{index};
    seen[index] = 1;
    while (!queue.empty()) {
        int from = queue.front();
        queue.pop_front();
        for (int to : type->affects[from]) {
            if (seen[to]) continue;
            seen[to] = 1;
            dirty[to] = 1;
            queue.push_back(to);
        }
    }
}

void NodeImpl::destroy() {
    if (!alive) return;
    // Cleared before the plug-in object is deleted, so that calls reaching this node from its
    // destructor find it gone, and a second destroy does nothing.
    alive = false;
    delete px;
    px = nullptr;
    // Data objects that only this node held go now, through their types' destructors.
    std::vector<Value> released;
    // Swapping first leaves values empty while the data objects are destroyed, so nothing can
    // reach a half-destroyed element through the node.
    released.swap(values);
    released.clear();
    --type->live;
}

bool NodeImpl::readBool(int index) const {
    // alive is tested before values is indexed, because destroy empties values while the type
    // keeps its attributes.
    AttributeImpl* attr = alive ? attribute(index) : nullptr;
    if (!attr) return false;
    if (attr->isBool()) return values[index].b;
    // An integer 5 reads as true; in the other direction readInt gives 1 for true.
    if (attr->isInt()) return values[index].i != 0;
    return false;
}

int NodeImpl::readInt(int index) const {
    AttributeImpl* attr = alive ? attribute(index) : nullptr;
    if (!attr) return 0;
    if (attr->isInt()) return values[index].i;
    if (attr->isBool()) return values[index].b ? 1 : 0;
    return 0;
}

MTime NodeImpl::readTime(int index) const {
    AttributeImpl* attr = alive ? attribute(index) : nullptr;
    return attr && attr->isTime() ? values[index].t : MTime();
}

std::string NodeImpl::readString(int index) const {
    AttributeImpl* attr = alive ? attribute(index) : nullptr;
    return attr && attr->isString() ? values[index].s : std::string();
}

MObject NodeImpl::readData(int index) const {
    AttributeImpl* attr = alive ? attribute(index) : nullptr;
    return attr && attr->holdsData() ? values[index].data : MObject();
}

// Stores the value only: neither this nor the other write methods touch the dirty flags, so
// spreading the change with markDirtyFrom is left to the caller.
MStatus NodeImpl::writeBool(int index, bool value) {
    AttributeImpl* attr = alive ? attribute(index) : nullptr;
    if (!attr) return MS::kInvalidParameter;
    if (attr->isBool()) {
        values[index].b = value;
    } else if (attr->isInt()) {
        values[index].i = value ? 1 : 0;
    } else {
        return MS::kInvalidParameter;
    }
    return MS::kSuccess;
}

MStatus NodeImpl::writeInt(int index, int value) {
    AttributeImpl* attr = alive ? attribute(index) : nullptr;
    if (!attr) return MS::kInvalidParameter;
    if (attr->isInt()) {
        values[index].i = value;
    } else if (attr->isBool()) {
        // Only the truth of the number is kept: 5 written to a boolean is read back by readInt as
        // 1.
        values[index].b = value != 0;
    } else {
        return MS::kInvalidParameter;
    }
    return MS::kSuccess;
}

MStatus NodeImpl::writeTime(int index, const MTime& value) {
    AttributeImpl* attr = alive ? attribute(index) : nullptr;
    if (!attr || !attr->isTime()) return MS::kInvalidParameter;
    values[index].t = value;
    return MS::kSuccess;
}

MStatus NodeImpl::writeString(int index, const std::string& value) {
    AttributeImpl* attr = alive ? attribute(index) : nullptr;
    if (!attr || !attr->isString()) return MS::kInvalidParameter;
    values[index].s = value;
    return MS::kSuccess;
}

MStatus NodeImpl::writeData(int index, const MObject& value) {
    AttributeImpl* attr = alive ? attribute(index) : nullptr;
    // The null object passes accepts, so writing it clears the value.
    if (!attr || !attr->holdsData() || !attr->accepts(value)) return MS::kInvalidParameter;
    // The old value is released after the new one is in place, so that setting an object onto
    // itself keeps it alive.
    MObject old = values[index].data;
    values[index].data = value;
    return MS::kSuccess;
}

NodeImpl* liveNode(const MObject& node) {
    auto* impl = ObjectAccess::as<NodeImpl>(node, MFn::kPluginDependNode);
    // A handle can keep the NodeImpl in memory after destroy, so a non-null impl alone does not
    // mean a usable node.
    return impl && impl->alive ? impl : nullptr;
}

AttributeImpl* attributeOf(const MObject& attribute) {
    // The kind is tested first because static_cast does not check that the object really is an
    // attribute.
    switch (attribute.apiType()) {
        case MFn::kNumericAttribute:
        case MFn::kTypedAttribute:
        case MFn::kUnitAttribute:
            return static_cast<AttributeImpl*>(ObjectAccess::impl(attribute).get());
        default:
            return nullptr;
    }
}

}  // namespace mayaapi
