#pragma once

#include <mayaapi/Export.h>

#include <maya/MStatus.h>
#include <maya/MString.h>

#include <functional>

namespace mayaapi {

// The host installs the engine that MGlobal::executeCommand hands command text to. Without one,
// every command fails as an unknown procedure.
using CommandEngine = std::function<MStatus(const MString& command)>;
MAYAAPI_OPENMAYA void setCommandEngine(CommandEngine engine);

}  // namespace mayaapi
