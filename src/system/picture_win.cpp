#include <objidl.h>

#include <cstring>

#include "system/picture.h"

namespace veldorin {
namespace {

struct BibliothequeTraits {
    using Type = HMODULE;
    static HMODULE Invalid() { return nullptr; }
    static void Close(HMODULE h) { FreeLibrary(h); }
};
using Bibliotheque = UniqueHandle<BibliothequeTraits>;

struct GdiplusStartupInput {
    UINT32 version = 1;
    void* debugEventCallback = nullptr;
    BOOL suppressBackgroundThread = FALSE;
    BOOL suppressExternalCodecs = FALSE;
};

using FnStartup = int(WINAPI*)(ULONG_PTR*, const GdiplusStartupInput*, void*);
using FnShutdown = void(WINAPI*)(ULONG_PTR);
using FnFromStream = int(WINAPI*)(IStream*, void**);
using FnToHbitmap = int(WINAPI*)(void*, HBITMAP*, DWORD);
using FnDispose = int(WINAPI*)(void*);
using FnStreamOnHGlobal = HRESULT(WINAPI*)(HGLOBAL, BOOL, IStream**);

template <typename Fn>
Fn Fonction(HMODULE module, const char* nom) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, nom)));
}

Bibliotheque Charger(const wchar_t* nom) {
    return Bibliotheque(LoadLibraryExW(nom, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
}

}  // namespace

ObjetGdi ChargerImage(HINSTANCE instance, int id, const wchar_t* type) {
    HRSRC res = FindResourceW(instance, MAKEINTRESOURCEW(id), type);
    const DWORD taille = res != nullptr ? SizeofResource(instance, res) : 0;
    HGLOBAL donnees = res != nullptr ? LoadResource(instance, res) : nullptr;
    const void* octets = donnees != nullptr ? LockResource(donnees) : nullptr;
    if (octets == nullptr || taille == 0) return {};

    const Bibliotheque ole = Charger(L"ole32.dll");
    const Bibliotheque gdiplus = Charger(L"gdiplus.dll");
    if (!ole || !gdiplus) return {};
    // Wine's GDI+ loads the imaging codecs by bare name when it first decodes,
    // through a search that begins with the program's folder: a planted codecs
    // DLL, or one of its imports, would be loaded. Loaded here from the system
    // folder, the codecs are found already loaded. Without them nothing changes.
    const Bibliotheque codecs = Charger(L"windowscodecs.dll");
    const auto streamOnHGlobal = Fonction<FnStreamOnHGlobal>(ole.get(), "CreateStreamOnHGlobal");
    const auto startup = Fonction<FnStartup>(gdiplus.get(), "GdiplusStartup");
    const auto shutdown = Fonction<FnShutdown>(gdiplus.get(), "GdiplusShutdown");
    const auto fromStream = Fonction<FnFromStream>(gdiplus.get(), "GdipCreateBitmapFromStream");
    const auto toHbitmap = Fonction<FnToHbitmap>(gdiplus.get(), "GdipCreateHBITMAPFromBitmap");
    const auto dispose = Fonction<FnDispose>(gdiplus.get(), "GdipDisposeImage");
    if (!streamOnHGlobal || !startup || !shutdown || !fromStream || !toHbitmap || !dispose) return {};

    // The stream owns its copy of the bytes and frees it on release.
    HGLOBAL copie = GlobalAlloc(GMEM_MOVEABLE, taille);
    if (copie == nullptr) return {};
    void* dest = GlobalLock(copie);
    std::memcpy(dest, octets, taille);
    GlobalUnlock(copie);
    IStream* flux = nullptr;
    if (FAILED(streamOnHGlobal(copie, TRUE, &flux))) {
        GlobalFree(copie);
        return {};
    }

    ObjetGdi resultat;
    ULONG_PTR jeton = 0;
    const GdiplusStartupInput entree;
    if (startup(&jeton, &entree, nullptr) == 0) {
        void* image = nullptr;
        if (fromStream(flux, &image) == 0 && image != nullptr) {
            HBITMAP bitmap = nullptr;
            if (toHbitmap(image, &bitmap, 0xFF000000) == 0) resultat.reset(bitmap);
            dispose(image);
        }
        shutdown(jeton);
    }
    flux->Release();
    return resultat;
}

}  // namespace veldorin
