#pragma once

// The handle of the module the plug-in was loaded as (Windows only). The library entry function
// stores it on every call; the plug-in itself never reads it.
#ifdef _WIN32
#include <windows.h>

extern HINSTANCE zeb_moduleHandle;
#endif
