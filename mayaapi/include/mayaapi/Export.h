#pragma once

// What the stand-in's two libraries make visible to their users. On Windows each is a DLL: the
// library's own build exports what is marked and every user imports it. Elsewhere the marks are
// empty and the shared objects export their symbols as usual.
#ifdef _WIN32
#ifdef MAYAAPI_BUILDING_FOUNDATION
#define MAYAAPI_FOUNDATION __declspec(dllexport)
#else
#define MAYAAPI_FOUNDATION __declspec(dllimport)
#endif
#ifdef MAYAAPI_BUILDING_OPENMAYA
#define MAYAAPI_OPENMAYA __declspec(dllexport)
#else
#define MAYAAPI_OPENMAYA __declspec(dllimport)
#endif
#else
#define MAYAAPI_FOUNDATION
#define MAYAAPI_OPENMAYA
#endif
