// Stands in for a planted DLL: leaves "<its own path>.ran" when it is loaded.
#include "trace.h"

BOOL WINAPI DllMain(HINSTANCE module, DWORD raison, LPVOID) {
    if (raison == DLL_PROCESS_ATTACH) LaisserTrace(module);
    return TRUE;
}
