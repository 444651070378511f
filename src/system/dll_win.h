// The program's one rule for DLLs: a system DLL is loaded by name from the
// system folder only, never from the program's folder or the current one,
// which a user may be able to write to.
#pragma once

#include <windows.h>

#include "system/win_handles_win.h"

namespace veldorin {

// Empty when the system folder has no such DLL.
inline Bibliotheque ChargerSysteme(const wchar_t* dll) {
    return Bibliotheque(LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
}

// An export of a loaded module as its own type; null when it has none.
template <typename Fn>
Fn Fonction(HMODULE module, const char* nom) {
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, nom)));
}

// A function of a system DLL. The DLL stays loaded for the rest of the run, so
// that the function stays callable (an asynchronous sound plays on after the
// call returns). Null when the DLL or the function is missing.
template <typename Fn>
Fn FonctionSysteme(const wchar_t* dll, const char* nom) {
    Bibliotheque module = ChargerSysteme(dll);
    const Fn fonction = Fonction<Fn>(module.get(), nom);
    if (fonction != nullptr) module.release();
    return fonction;
}

}  // namespace veldorin
