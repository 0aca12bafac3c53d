// The library entry function of the Windows plug-in DLL: the system calls it on loading and
// unloading and for every thread start and end; it only keeps the module handle.

#include "ModuleHandle.h"

// Kept for the life of the process; null until the system first calls DllMain.
HINSTANCE zeb_moduleHandle = nullptr;

// The runtime's library start-up finds it by its C name.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
    zeb_moduleHandle = instance;
    return TRUE;
}
