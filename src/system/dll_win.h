// The one way the program loads a DLL of its own accord: from the system folder
// only, never from the program's folder or the current one, which a user may be
// able to write to.
#pragma once

#include <windows.h>

#include "system/unique_handle.h"

namespace veldorin {

// Null when the module or the function is missing.
template <typename Fn>
Fn Fonction(HMODULE module, const char* nom) {
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, nom)));
}

struct BibliothequeTraits {
    using Type = HMODULE;
    static HMODULE Invalid() { return nullptr; }
    static void Close(HMODULE h) { FreeLibrary(h); }
};
using Bibliotheque = UniqueHandle<BibliothequeTraits>;

inline Bibliotheque ChargerSysteme(const wchar_t* nom) {
    return Bibliotheque(LoadLibraryExW(nom, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
}

// A function of a system DLL, which then stays loaded for the rest of the run
// so that the function can be called at any time; null when either is missing.
template <typename Fn>
Fn FonctionSysteme(const wchar_t* dll, const char* nom) {
    Bibliotheque module = ChargerSysteme(dll);
    const Fn fonction = Fonction<Fn>(module.get(), nom);
    if (fonction != nullptr) module.release();
    return fonction;
}

}  // namespace veldorin
