/*
 * Lets a plug-in add its data and node types to the session and take them away again. Each call
 * first checks that the plug-in is still open. Registration needs an id and a name that are both
 * free, and stores the plug-in as owner. Removal looks the type up by id and owner, and refuses
 * while instances of it are counted as live.
 */
#include <maya/MFnPlugin.h>
#include <maya/MGlobal.h>

#include <algorithm>
#include <cstdio>

#include "Graph.h"

using mayaapi::ObjectAccess;
using mayaapi::PluginImpl;
using mayaapi::Session;

namespace {

// Tests the open flag on every call, because a function set can outlast the time its plug-in is
// open.
PluginImpl* attached(const MObject& plugin) {
    auto* impl = ObjectAccess::as<PluginImpl>(plugin, MFn::kPlugin);
    return impl && impl->open ? impl : nullptr;
}

// Pads to eight digits, so 0x1234 prints as 0x00001234. With the prefix and the terminator that
// takes 11 of the 16 bytes.
std::string hexId(const MTypeId& id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", id.id());
    return text;
}

}  // namespace

MFnPlugin::MFnPlugin(const MObject& plugin, const char* vendor, const char* version,
                     const char* requiredApiVersion, MStatus* status) {
    PluginImpl* impl = attached(plugin);
    if (!impl) {
        if (status) *status = MS::kInvalidParameter;
        return;
    }
    plugin_ = plugin;
    // The descriptive strings are taken only during loading. Attaching again later, for instance
    // to deregister types, leaves the recorded ones alone whatever arguments are passed.
    if (impl->state == mayaapi::PluginState::kLoading) {
        impl->vendor = vendor ? vendor : "Unknown";
        impl->version = version ? version : "Unknown";
        impl->apiVersion = requiredApiVersion ? requiredApiVersion : "Any";
    }
    if (status) *status = MS::kSuccess;
}

MString MFnPlugin::name() const {
    PluginImpl* impl = attached(plugin_);
    return impl ? MString(impl->name.c_str()) : MString();
}

MString MFnPlugin::vendor() const {
    PluginImpl* impl = attached(plugin_);
    return impl ? MString(impl->vendor.c_str()) : MString();
}

MString MFnPlugin::version() const {
    PluginImpl* impl = attached(plugin_);
    return impl ? MString(impl->version.c_str()) : MString();
}

MString MFnPlugin::apiVersion() const {
    PluginImpl* impl = attached(plugin_);
    return impl ? MString(impl->apiVersion.c_str()) : MString();
}

MStatus MFnPlugin::registerData(const MString& typeName, const MTypeId& typeId,
                                MCreatorFunction creator, MPxData::Type type) {
    PluginImpl* impl = attached(plugin_);
    if (!impl) return MS::kFailure;
    if (typeName.length() == 0 || !creator || type != MPxData::kData) return MS::kInvalidParameter;
    Session& session = Session::instance();
    if (session.idTaken(typeId) || session.nameTaken(typeName.asChar())) {
        MGlobal::displayError(MString("registerData: data type \"") + typeName + "\" (id " +
                              hexId(typeId).c_str() + ") clashes with a registered type");
        return MS::kFailure;
    }
    auto data = std::make_shared<mayaapi::DataType>();
    data->name = typeName.asChar();
    data->id = typeId;
    data->creator = creator;
    data->kind = type;
    // This is what lets deregisterData tell the plug-in's own types from others.
    data->owner = impl;
    session.dataTypes.push_back(data);
    return MS::kSuccess;
}

MStatus MFnPlugin::deregisterData(const MTypeId& typeId) {
    PluginImpl* impl = attached(plugin_);
    if (!impl) return MS::kFailure;
    Session& session = Session::instance();
    auto& types = session.dataTypes;
    // Matching the owner as well as the id keeps one plug-in from removing a type that another
    // registered.
    auto it = std::find_if(types.begin(), types.end(),
                           [&](const auto& t) { return t->id == typeId && t->owner == impl; });
    if (it == types.end()) {
        MGlobal::displayError(MString("deregisterData: plug-in \"") + impl->name.c_str() +
                              "\" registered no data type with id " + hexId(typeId).c_str());
        return MS::kFailure;
    }
    // Live data still depends on its type, so the type stays registered and the caller must
    // release the data first.
    if ((*it)->live > 0) {
        MGlobal::displayError(MString("deregisterData: data type \"") + (*it)->name.c_str() +
                              "\" is still in use");
        return MS::kFailure;
    }
    (*it)->registered = false;
    // The flag goes down before the list entry does, because others may still share the type
    // object. MFnPluginData::create tests that flag.
    types.erase(it);
    return MS::kSuccess;
}

// Builds the type, runs the plug-in's initialize function on it, and adds it to the session only
// if that succeeded. A type that failed halfway is therefore never listed.
MStatus MFnPlugin::registerNode(const MString& typeName, const MTypeId& typeId,
                                MCreatorFunction creator, MInitializeFunction initialize,
                                MPxNode::Type type, const MString*) {
    PluginImpl* impl = attached(plugin_);
    if (!impl) return MS::kFailure;
    if (typeName.length() == 0 || !creator || !initialize || type != MPxNode::kDependNode)
        return MS::kInvalidParameter;
    Session& session = Session::instance();
    if (session.idTaken(typeId) || session.nameTaken(typeName.asChar())) {
        MGlobal::displayError(MString("registerNode: node type \"") + typeName + "\" (id " +
                              hexId(typeId).c_str() + ") clashes with a registered type");
        return MS::kFailure;
    }
    // The session has a single slot for the type being initialized. A nested registration from
    // inside an initialize function would overwrite it, so it is refused.
    if (session.initializing) {
        MGlobal::displayError(MString("registerNode: node type \"") + typeName +
                              "\" cannot be registered while another type is initialized");
        return MS::kFailure;
    }
    auto node = std::make_shared<mayaapi::NodeType>();
    node->name = typeName.asChar();
    node->id = typeId;
    node->creator = creator;
    node->owner = impl;
    // The slot holds a raw pointer, which the local shared pointer keeps valid during the call. It
    // is cleared before the result is tested; left set after a failure, it would block every later
    // registerNode call.
    session.initializing = node.get();
    MStatus status = initialize();
    session.initializing = nullptr;
    if (!status) {
        // Attributes may have been added before initialize failed, so they are detached from the
        // type that is about to be dropped.
        node->orphanAttributes();
        MGlobal::displayError(MString("registerNode: the initialize function of node type \"") +
                              typeName + "\" failed: " + status.errorString());
        return MS::kFailure;
    }
    session.nodeTypes.push_back(node);
    return MS::kSuccess;
}

MStatus MFnPlugin::deregisterNode(const MTypeId& typeId) {
    PluginImpl* impl = attached(plugin_);
    if (!impl) return MS::kFailure;
    auto& types = Session::instance().nodeTypes;
    auto it = std::find_if(types.begin(), types.end(),
                           [&](const auto& t) { return t->id == typeId && t->owner == impl; });
    if (it == types.end()) {
        MGlobal::displayError(MString("deregisterNode: plug-in \"") + impl->name.c_str() +
                              "\" registered no node type with id " + hexId(typeId).c_str());
        return MS::kFailure;
    }
    // As with data types, removal is refused until no nodes of this type are left.
    if ((*it)->live > 0) {
        MGlobal::displayError(MString("deregisterNode: nodes of type \"") + (*it)->name.c_str() +
                              "\" still exist");
        return MS::kFailure;
    }
    (*it)->registered = false;
    (*it)->orphanAttributes();
    // By now the type is marked unregistered and its attributes are orphaned, which matters to
    // anyone who still holds either of them.
    types.erase(it);
    return MS::kSuccess;
}
