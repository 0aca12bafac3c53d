/*
 * Creates plug-in data objects through the creator registered for a type id, and gives access to
 * the MPxData inside. The holder keeps the type next to the data, which is how typeId answers
 * without another session lookup.
 */
#include <maya/MFnPluginData.h>

#include "Session.h"

using mayaapi::ObjectAccess;
using mayaapi::PluginDataImpl;

MFnPluginData::MFnPluginData(const MObject& object, MStatus* status) {
    bool ok = ObjectAccess::as<PluginDataImpl>(object, MFn::kPluginData) != nullptr;
    if (ok) object_ = object;
    if (status) *status = ok ? MS::kSuccess : MS::kInvalidParameter;
}

MObject MFnPluginData::create(const MTypeId& id, MStatus* status) {
    auto type = mayaapi::Session::instance().findDataType(id);
    // An unknown or withdrawn type gives kInvalidParameter, while a creator that returns null
    // gives kFailure. In both cases object_ keeps its earlier value.
    if (!type || !type->registered) {
        if (status) *status = MS::kInvalidParameter;
        return MObject();
    }
    // The creator's contract is to return an MPxData-derived object as void*.
    MPxData* data = static_cast<MPxData*>(type->creator());
    if (!data) {
        if (status) *status = MS::kFailure;
        return MObject();
    }
    object_ = ObjectAccess::make(std::make_shared<PluginDataImpl>(data, type));
    if (status) *status = MS::kSuccess;
    return object_;
}

// Hands out the pointer kept by the holder, so callers must not delete it. Null means that no
// plug-in data is attached.
MPxData* MFnPluginData::data(MStatus* status) {
    auto* impl = ObjectAccess::as<PluginDataImpl>(object_, MFn::kPluginData);
    if (status) *status = impl ? MS::kSuccess : MS::kInvalidParameter;
    return impl ? impl->data : nullptr;
}

const MPxData* MFnPluginData::constData(MStatus* status) const {
    auto* impl = ObjectAccess::as<PluginDataImpl>(object_, MFn::kPluginData);
    if (status) *status = impl ? MS::kSuccess : MS::kInvalidParameter;
    return impl ? impl->data : nullptr;
}

MTypeId MFnPluginData::typeId(MStatus* status) const {
    auto* impl = ObjectAccess::as<PluginDataImpl>(object_, MFn::kPluginData);
    if (status) *status = impl ? MS::kSuccess : MS::kInvalidParameter;
    return impl ? impl->type->id : MTypeId();
}
