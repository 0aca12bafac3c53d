/*
 * Edits and queries the nodes held by the Session, the state that the functions here share. A new
 * node is built by makeNode, added to the session's list under a name not yet in use, and only
 * then given its postConstructor call. Deletions go through deleteWhere, which refuses when a
 * chosen node is busy. A change to the scene time, its unit or a time connection is passed on to
 * the nodes it touches through markDirtyFrom.
 */
#include <mayaapi/Scene.h>

#include <algorithm>
#include <cctype>

#include "Graph.h"

namespace mayaapi {

bool validNodeName(const std::string& name) {
    if (name.empty()) return false;
    if (!std::isalpha(static_cast<unsigned char>(name[0])) && name[0] != '_') return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Builds a node that is not yet in the session and has not had its postConstructor call; the
// caller does both, in the order it needs. Null when the creator makes no object, and then
// type->live is not raised.
std::shared_ptr<NodeImpl> makeNode(const std::shared_ptr<NodeType>& type, const std::string& name) {
    MPxNode* px = static_cast<MPxNode*>(type->creator());
    if (!px) return nullptr;
    auto node = std::make_shared<NodeImpl>();
    node->name = name;
    node->type = type;
    node->px = px;
    // values, timeConnected and computing run parallel to type->attributes, so one index serves
    // them all.
    const size_t count = type->attributes.size();
    for (size_t i = 0; i < count; ++i)
        node->values.push_back(type->attribute(static_cast<int>(i))->defaultValue);
    node->dirty = type->computed;
    node->timeConnected.assign(count, 0);
    node->computing.assign(count, 0);
    node->alive = true;
    ++type->live;
    NodeImpl::attach(*px, node.get());
    return node;
}

// busy is above zero while postConstructor runs, so a deletion of this node asked for from inside
// it fails in deleteWhere instead of destroying the node under its own code.
void postConstruct(NodeImpl& node) {
    ++node.busy;
    node.px->postConstructor();
    --node.busy;
}

namespace {

bool taken(const std::string& name) {
    // The scene time's node is always there.
    return name == "time1" || Session::instance().findNode(name) != nullptr;
}

// A taken name loses its trailing digits and counts from 1: with ball7 and ball1 in use, asking
// for ball7 gives ball2.
std::string uniqueName(const std::string& wanted) {
    if (!taken(wanted)) return wanted;
    std::string stem = wanted;
    while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back()))) stem.pop_back();
    for (unsigned long long n = 1;; ++n) {
        std::string candidate = stem + std::to_string(n);
        if (!taken(candidate)) return candidate;
    }
}

MStatus report(MStatus* status, MStatus value) {
    if (status) *status = value;
    return value;
}

// Removes the nodes chosen by pick, all or none.
template <class Pick>
MStatus deleteWhere(Pick pick) {
    // The busy check covers all chosen nodes before the list changes, so one busy node leaves the
    // scene as it was. pick runs twice per node and must give the same answer both times.
    auto& nodes = Session::instance().nodes;
    for (const auto& node : nodes)
        if (pick(*node) && node->busy > 0) return MS::kFailure;
    // One pass, so that deleting every node of a large scene stays linear.
    std::vector<std::shared_ptr<NodeImpl>> doomed, kept;
    for (const auto& node : nodes) (pick(*node) ? doomed : kept).push_back(node);
    // The nodes leave the session before destroy runs, and doomed keeps them alive until it is
    // done.
    nodes.swap(kept);
    for (const auto& node : doomed) node->destroy();
    return MS::kSuccess;
}

}  // namespace

MObject Scene::createNode(const MString& typeName, const MString& nodeName, MStatus* status) {
    Session& session = Session::instance();
    auto type = session.findNodeType(typeName.asChar());
    // An empty name becomes the type's name plus 1, such as ball1 for ball. Only a name the caller
    // gave is refused as invalid; a default that is no node name falls back to node1 below.
    std::string wanted = nodeName.length() > 0 ? nodeName.asChar() : type ? type->name + "1" : "";
    if (nodeName.length() > 0 && !validNodeName(wanted)) {
        report(status, MS::kInvalidParameter);
        return MObject();
    }
    if (!type) {
        report(status, MS::kNotFound);
        return MObject();
    }
    auto node = makeNode(type, uniqueName(validNodeName(wanted) ? wanted : "node1"));
    if (!node) {
        report(status, MS::kFailure);
        return MObject();
    }
    session.nodes.push_back(node);
    postConstruct(*node);
    report(status, MS::kSuccess);
    return ObjectAccess::make(node);
}

MStatus Scene::deleteNode(const MObject& node) {
    NodeImpl* impl = liveNode(node);
    if (!impl) return MS::kInvalidParameter;
    return deleteWhere([impl](const NodeImpl& n) { return &n == impl; });
}

MStatus Scene::deleteAllNodes() {
    return deleteWhere([](const NodeImpl&) { return true; });
}

MStatus Scene::deleteNodesOf(const MObject& plugin) {
    auto* owner = ObjectAccess::as<PluginImpl>(plugin, MFn::kPlugin);
    if (!owner) return MS::kInvalidParameter;
    return deleteWhere([owner](const NodeImpl& n) { return n.type->owner == owner; });
}

MObject Scene::findNode(const MString& name) {
    auto node = Session::instance().findNode(name.asChar());
    return node ? ObjectAccess::make(node) : MObject();
}

unsigned int Scene::nodeCount() {
    return static_cast<unsigned int>(Session::instance().nodes.size());
}

bool Scene::isBusy() {
    if (Session::instance().opening) return true;
    for (const auto& node : Session::instance().nodes)
        if (node->busy > 0) return true;
    return false;
}

MTime Scene::currentTime() {
    return Session::instance().currentTime;
}

MStatus Scene::setCurrentTime(const MTime& time) {
    Session& session = Session::instance();
    session.currentTime = time;
    for (const auto& node : session.nodes)
        for (size_t i = 0; i < node->timeConnected.size(); ++i)
            if (node->timeConnected[i]) {
                node->dirty[i] = 1;
                node->markDirtyFrom(static_cast<int>(i));
            }
    return MS::kSuccess;
}

MStatus Scene::setTimeUnit(MTime::Unit unit) {
    MStatus status = MTime::setUIUnit(unit);
    if (!status) return status;
    // No stored time is rewritten here; the change is only passed on from each time attribute.
    for (const auto& node : Session::instance().nodes)
        for (size_t i = 0; i < node->values.size(); ++i)
            if (node->attribute(static_cast<int>(i))->isTime())
                node->markDirtyFrom(static_cast<int>(i));
    return MS::kSuccess;
}

MStatus Scene::connectTime(const MPlug& destination) {
    NodeImpl* node = liveNode(destination.node());
    int index = node ? node->indexOf(destination.attribute()) : -1;
    if (index < 0) return MS::kInvalidParameter;
    AttributeImpl* attr = node->attribute(index);
    // An input takes one time connection, so connecting it again fails.
    if (!attr->isTime() || !attr->writable || !attr->connectable || node->timeConnected[index])
        return MS::kFailure;
    node->timeConnected[index] = 1;
    node->dirty[index] = 1;
    node->markDirtyFrom(index);
    return MS::kSuccess;
}

bool Scene::isTimeConnected(const MPlug& plug) {
    NodeImpl* node = liveNode(plug.node());
    int index = node ? node->indexOf(plug.attribute()) : -1;
    return index >= 0 && node->timeConnected[index];
}

}  // namespace mayaapi
