// Owners for the Win32 handles the program uses (GDI objects: gdi_win.h).
#pragma once

#include <windows.h>

#include "system/unique_handle.h"

namespace veldorin {

struct CleTraits {
    using Type = HKEY;
    static HKEY Invalid() { return nullptr; }
    static void Close(HKEY h) { RegCloseKey(h); }
};
struct FichierTraits {
    using Type = HANDLE;
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { CloseHandle(h); }
};
struct NoyauTraits {  // process and thread handles: null when absent
    using Type = HANDLE;
    static HANDLE Invalid() { return nullptr; }
    static void Close(HANDLE h) { CloseHandle(h); }
};
struct MemoireLocaleTraits {  // what the system allocated for the caller to LocalFree
    using Type = HLOCAL;
    static HLOCAL Invalid() { return nullptr; }
    static void Close(HLOCAL h) { LocalFree(h); }
};
struct SourceEvenementsTraits {
    using Type = HANDLE;
    static HANDLE Invalid() { return nullptr; }
    static void Close(HANDLE h) { DeregisterEventSource(h); }
};
struct BibliothequeTraits {
    using Type = HMODULE;
    static HMODULE Invalid() { return nullptr; }
    static void Close(HMODULE h) { FreeLibrary(h); }
};

using Cle = UniqueHandle<CleTraits>;
using Fichier = UniqueHandle<FichierTraits>;
using Noyau = UniqueHandle<NoyauTraits>;
// A security descriptor or buffer the system made, freed with its owner.
using MemoireLocale = UniqueHandle<MemoireLocaleTraits>;
// A registered event source of the event log.
using SourceEvenements = UniqueHandle<SourceEvenementsTraits>;
// A loaded DLL, freed with its owner.
using Bibliotheque = UniqueHandle<BibliothequeTraits>;

}  // namespace veldorin
