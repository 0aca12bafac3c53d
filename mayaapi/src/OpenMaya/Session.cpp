/*
 * Gives access to one process-wide session and answers lookups over its registries and scene
 * nodes. The find methods scan a vector front to back and return the first match as a shared
 * pointer, or null when nothing matches. The taken checks build on them, covering both type
 * registries.
 */
#include "Session.h"

#include "Graph.h"

namespace mayaapi {

Session& Session::instance() {
    static Session session;
    return session;
}

// The registered flag plays no part, so an entry matches for as long as it stays in the list.
std::shared_ptr<DataType> Session::findDataType(const MTypeId& id) const {
    for (const auto& type : dataTypes)
        if (type->id == id) return type;
    return nullptr;
}

std::shared_ptr<DataType> Session::findDataType(const std::string& name) const {
    for (const auto& type : dataTypes)
        if (type->name == name) return type;
    return nullptr;
}

std::shared_ptr<NodeType> Session::findNodeType(const MTypeId& id) const {
    for (const auto& type : nodeTypes)
        if (type->id == id) return type;
    return nullptr;
}

std::shared_ptr<NodeType> Session::findNodeType(const std::string& name) const {
    for (const auto& type : nodeTypes)
        if (type->name == name) return type;
    return nullptr;
}

std::shared_ptr<NodeImpl> Session::findNode(const std::string& name) const {
    for (const auto& node : nodes)
        if (node->name == name) return node;
    return nullptr;
}

bool Session::idTaken(const MTypeId& id) const {
    return findDataType(id) != nullptr || findNodeType(id) != nullptr;
}

bool Session::nameTaken(const std::string& name) const {
    return findDataType(name) != nullptr || findNodeType(name) != nullptr;
}

}  // namespace mayaapi
