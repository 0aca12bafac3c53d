/*
 * Keeps the session's list of open plug-ins and answers questions about the data and node types
 * they own. A plug-in enters the list through open, may be marked loaded, and leaves it through
 * close, which is refused while one of its types has live objects. Types are matched to a plug-in
 * by comparing owner pointers, not names.
 */
#include <maya/MGlobal.h>
#include <mayaapi/PluginRegistry.h>

#include <algorithm>

#include "Graph.h"

namespace mayaapi {

namespace {

// Gives null for an object of another kind and for a plug-in already closed, so callers need a
// single check.
std::shared_ptr<PluginImpl> openPlugin(const MObject& plugin) {
    auto impl = ObjectAccess::shared<PluginImpl>(plugin, MFn::kPlugin);
    return impl && impl->open ? impl : nullptr;
}

}  // namespace

MObject PluginRegistry::open(const MString& name, const MString& path, MStatus* status) {
    Session& session = Session::instance();
    // Names are unique among open plug-ins; a name is free again once close has taken its plug-in
    // off the list.
    if (name.length() == 0 || find(name) != MObject::kNullObj) {
        if (status) *status = MS::kFailure;
        return MObject();
    }
    auto impl = std::make_shared<PluginImpl>();
    impl->name = name.asChar();
    impl->path = path.asChar();
    session.plugins.push_back(impl);
    if (status) *status = MS::kSuccess;
    return ObjectAccess::make(impl);
}

MStatus PluginRegistry::markLoaded(const MObject& plugin) {
    auto impl = openPlugin(plugin);
    if (!impl) return MS::kInvalidParameter;
    impl->state = PluginState::kLoaded;
    return MS::kSuccess;
}

MStatus PluginRegistry::close(const MObject& plugin) {
    auto impl = openPlugin(plugin);
    if (!impl) return MS::kInvalidParameter;
    // This test comes before any change, so a refused close leaves the plug-in and its types as
    // they were.
    if (inUse(plugin)) return MS::kFailure;
    Session& session = Session::instance();
    auto& data = session.dataTypes;
    for (auto it = data.begin(); it != data.end();) {
        if ((*it)->owner == impl.get()) {
            MGlobal::displayWarning(MString("Plug-in \"") + impl->name.c_str() +
                                    "\" left data type \"" + (*it)->name.c_str() +
                                    "\" registered; it is removed");
            (*it)->registered = false;
            // erase returns the element after the removed one, so the iterator advances only in
            // the other branch.
            it = data.erase(it);
        } else {
            ++it;
        }
    }
    auto& nodeTypes = session.nodeTypes;
    for (auto it = nodeTypes.begin(); it != nodeTypes.end();) {
        if ((*it)->owner == impl.get()) {
            MGlobal::displayWarning(MString("Plug-in \"") + impl->name.c_str() +
                                    "\" left node type \"" + (*it)->name.c_str() +
                                    "\" registered; it is removed");
            (*it)->registered = false;
            (*it)->orphanAttributes();
            it = nodeTypes.erase(it);
        } else {
            ++it;
        }
    }
    // An MObject kept by a caller can outlast the list entry; the cleared flag makes openPlugin
    // reject it from now on.
    impl->open = false;
    auto& plugins = session.plugins;
    plugins.erase(std::remove(plugins.begin(), plugins.end(), impl), plugins.end());
    return MS::kSuccess;
}

MObject PluginRegistry::find(const MString& name) {
    for (const auto& plugin : Session::instance().plugins)
        if (plugin->name == name.asChar()) return ObjectAccess::make(plugin);
    return MObject();
}

// A type that is merely registered does not count as use; it takes at least one live object. A
// closed plug-in is never in use.
bool PluginRegistry::inUse(const MObject& plugin) {
    auto impl = openPlugin(plugin);
    if (!impl) return false;
    for (const auto& type : Session::instance().dataTypes)
        if (type->owner == impl.get() && type->live > 0) return true;
    for (const auto& type : Session::instance().nodeTypes)
        if (type->owner == impl.get() && type->live > 0) return true;
    return false;
}

unsigned int PluginRegistry::typeCount(const MObject& plugin) {
    auto impl = openPlugin(plugin);
    if (!impl) return 0;
    unsigned int count = 0;
    for (const auto& type : Session::instance().dataTypes)
        if (type->owner == impl.get()) ++count;
    for (const auto& type : Session::instance().nodeTypes)
        if (type->owner == impl.get()) ++count;
    return count;
}

bool PluginRegistry::isDataTypeRegistered(const MString& name) {
    return Session::instance().findDataType(name.asChar()) != nullptr;
}

bool PluginRegistry::isNodeTypeRegistered(const MString& name) {
    return Session::instance().findNodeType(name.asChar()) != nullptr;
}

// Zero means either that no object is alive or that the type is not registered.
unsigned int PluginRegistry::liveDataObjects(const MString& typeName) {
    auto type = Session::instance().findDataType(typeName.asChar());
    return type ? type->live : 0;
}

}  // namespace mayaapi
