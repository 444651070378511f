// The resolver behind the program's delayed imports (cmake/DelayImports.cmake).
#include <windows.h>

#include <iterator>

#include "system/dll_win.h"

extern "C" void veldorin_resoudre_import(const char* dll, FARPROC* emplacement, const char* nom) {
    // The generated names are short ASCII ones ("user32.dll").
    wchar_t large[32] = {};
    for (size_t i = 0; dll[i] != '\0' && i + 1 < std::size(large); ++i)
        large[i] = static_cast<unsigned char>(dll[i]);
    const FARPROC fonction = veldorin::FonctionSysteme<FARPROC>(large, nom);
    // Without the system's own DLL nothing can be shown, and nothing must run:
    // the thunk that called has no caller to hand a failure back to.
    if (fonction == nullptr) ExitProcess(3);
    *emplacement = fonction;
}
