// Owners for the Win32 handles the program uses.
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
struct GdiTraits {
    using Type = HGDIOBJ;
    static HGDIOBJ Invalid() { return nullptr; }
    static void Close(HGDIOBJ h) { DeleteObject(h); }
};

using Cle = UniqueHandle<CleTraits>;
using Fichier = UniqueHandle<FichierTraits>;
using Noyau = UniqueHandle<NoyauTraits>;
using ObjetGdi = UniqueHandle<GdiTraits>;

}  // namespace veldorin
