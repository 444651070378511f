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
struct RechercheTraits {  // FindFirstFile
    using Type = HANDLE;
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { FindClose(h); }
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

struct ListeAttributsTraits {  // InitializeProcThreadAttributeList, in the caller's memory
    using Type = LPPROC_THREAD_ATTRIBUTE_LIST;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { DeleteProcThreadAttributeList(h); }
};

struct LocaleTraits {  // memory the system allocated for the caller with LocalAlloc
    using Type = HLOCAL;
    static HLOCAL Invalid() { return nullptr; }
    static void Close(HLOCAL h) { LocalFree(h); }
};

using Cle = UniqueHandle<CleTraits>;
using Fichier = UniqueHandle<FichierTraits>;
using Noyau = UniqueHandle<NoyauTraits>;
// A directory listing under way.
using Recherche = UniqueHandle<RechercheTraits>;
// A registered event source of the event log.
using SourceEvenements = UniqueHandle<SourceEvenementsTraits>;
// A loaded DLL, freed with its owner.
using Bibliotheque = UniqueHandle<BibliothequeTraits>;
// A process's attribute list; the memory it lies in outlives it.
using ListeAttributs = UniqueHandle<ListeAttributsTraits>;
// A security descriptor, a SID, a SID's text or a buffer the system handed back.
using MemoireLocale = UniqueHandle<LocaleTraits>;

}  // namespace veldorin
