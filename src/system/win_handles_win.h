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
struct BibliothequeTraits {
    using Type = HMODULE;
    static HMODULE Invalid() { return nullptr; }
    static void Close(HMODULE h) { FreeLibrary(h); }
};

struct LocaleTraits {  // what the system allocated for the caller with LocalAlloc
    using Type = HLOCAL;
    static HLOCAL Invalid() { return nullptr; }
    static void Close(HLOCAL h) { LocalFree(h); }
};

using Cle = UniqueHandle<CleTraits>;
using Fichier = UniqueHandle<FichierTraits>;
using Noyau = UniqueHandle<NoyauTraits>;
// A loaded DLL, freed with its owner.
using Bibliotheque = UniqueHandle<BibliothequeTraits>;
// Memory the system hands over with LocalAlloc (texts of SIDs, messages...).
using MemoireLocale = UniqueHandle<LocaleTraits>;

}  // namespace veldorin
