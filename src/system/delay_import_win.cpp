// The resolver behind the program's delayed imports (cmake/DelayImports.cmake).
#include <windows.h>

#include <cstring>
#include <iterator>

#include "system/dll_win.h"

namespace {

// Since Windows 8 the registry and token functions are kernelbase's own,
// loaded with the process; advapi32 then only forwards to them. Taking them
// from there leaves advapi32 (and what it loads) to the few that are its own.
FARPROC DeKernelbase(const char* dll, const char* nom) {
    if (std::strcmp(dll, "advapi32.dll") != 0) return nullptr;
    const HMODULE kernelbase = GetModuleHandleW(L"kernelbase.dll");
    return kernelbase != nullptr ? GetProcAddress(kernelbase, nom) : nullptr;
}

}  // namespace

extern "C" void veldorin_resoudre_import(const char* dll, FARPROC* emplacement, const char* nom) {
    FARPROC fonction = DeKernelbase(dll, nom);
    if (fonction == nullptr) {
        // The generated names are short ASCII ones ("user32.dll").
        wchar_t large[32] = {};
        for (size_t i = 0; dll[i] != '\0' && i + 1 < std::size(large); ++i)
            large[i] = static_cast<unsigned char>(dll[i]);
        fonction = veldorin::FonctionSysteme<FARPROC>(large, nom);
    }
    // Without the system's own DLL nothing can be shown, and nothing must run:
    // the thunk that called has no caller to hand a failure back to.
    if (fonction == nullptr) ExitProcess(3);
    *emplacement = fonction;
}
