// The test probe built into a second copy of the plug-in: reads and clears the module handle that
// the plug-in's DllMain keeps.

#include <maya/MFnPlugin.h>

#include "ModuleHandle.h"

PLUGIN_EXPORT void* quorlinProbeModuleHandle() { return zeb_moduleHandle; }

PLUGIN_EXPORT void quorlinProbeForgetModuleHandle() { zeb_moduleHandle = nullptr; }
