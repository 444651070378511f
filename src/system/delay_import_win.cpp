// The resolver behind the program's delayed imports (cmake/DelayImports.cmake).
#include <windows.h>

extern "C" void veldorin_resoudre_import(const char* dll, FARPROC* emplacement, const char* nom) {
    HMODULE module = LoadLibraryExA(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    FARPROC fonction = module != nullptr ? GetProcAddress(module, nom) : nullptr;
    // Without the system's own DLL nothing can be shown, and nothing must run.
    if (fonction == nullptr) ExitProcess(3);
    *emplacement = fonction;
}
