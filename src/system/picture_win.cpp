#include "system/picture_win.h"

#include <windows.h>
#include <objidl.h>

#include <cstring>

#include "system/dll_win.h"

namespace veldorin {
namespace {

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

struct MemoireTraits {
    using Type = HGLOBAL;
    static HGLOBAL Invalid() { return nullptr; }
    static void Close(HGLOBAL h) { GlobalFree(h); }
};
using Memoire = UniqueHandle<MemoireTraits>;

struct FluxTraits {
    using Type = IStream*;
    static IStream* Invalid() { return nullptr; }
    static void Close(IStream* f) { f->Release(); }
};
using Flux = UniqueHandle<FluxTraits>;

// GDI+ between GdiplusStartup and GdiplusShutdown.
class SessionGdiplus {
  public:
    SessionGdiplus(FnStartup startup, FnShutdown shutdown) : shutdown_(shutdown) {
        const GdiplusStartupInput entree;
        ouverte_ = startup(&jeton_, &entree, nullptr) == 0;
    }
    ~SessionGdiplus() {
        if (ouverte_) shutdown_(jeton_);
    }
    SessionGdiplus(const SessionGdiplus&) = delete;
    SessionGdiplus& operator=(const SessionGdiplus&) = delete;
    explicit operator bool() const { return ouverte_; }

  private:
    FnShutdown shutdown_;
    ULONG_PTR jeton_ = 0;
    bool ouverte_ = false;
};

// A GDI+ image, disposed of at the end of the scope.
class ImageGdiplus {
  public:
    explicit ImageGdiplus(FnDispose dispose) : dispose_(dispose) {}
    ~ImageGdiplus() {
        if (image_ != nullptr) dispose_(image_);
    }
    ImageGdiplus(const ImageGdiplus&) = delete;
    ImageGdiplus& operator=(const ImageGdiplus&) = delete;
    void** put() { return &image_; }
    void* get() const { return image_; }

  private:
    FnDispose dispose_;
    void* image_ = nullptr;
};

// A stream over a copy of the bytes, which it frees on its last release.
Flux FluxSur(FnStreamOnHGlobal streamOnHGlobal, const void* octets, DWORD taille) {
    Memoire copie(GlobalAlloc(GMEM_MOVEABLE, taille));
    if (!copie) return {};
    void* dest = GlobalLock(copie.get());
    if (dest == nullptr) return {};
    std::memcpy(dest, octets, taille);
    GlobalUnlock(copie.get());
    Flux flux;
    if (FAILED(streamOnHGlobal(copie.get(), TRUE, flux.put()))) return {};
    copie.release();  // the stream's now
    return flux;
}

}  // namespace

ImageBitmap ChargerImage(HINSTANCE instance, int id, const wchar_t* type) {
    HRSRC res = FindResourceW(instance, MAKEINTRESOURCEW(id), type);
    const DWORD taille = res != nullptr ? SizeofResource(instance, res) : 0;
    HGLOBAL donnees = res != nullptr ? LoadResource(instance, res) : nullptr;
    const void* octets = donnees != nullptr ? LockResource(donnees) : nullptr;
    if (octets == nullptr || taille == 0) return {};

    const Bibliotheque ole = ChargerSysteme(L"ole32.dll");
    const Bibliotheque gdiplus = ChargerSysteme(L"gdiplus.dll");
    if (!ole || !gdiplus) return {};
    // Wine's GDI+ loads the imaging codecs by bare name when it first decodes,
    // through a search that begins with the program's folder: a planted codecs
    // DLL, or one of its imports, would be loaded. Loaded here from the system
    // folder, the codecs are found already loaded. Without them nothing changes.
    const Bibliotheque codecs = ChargerSysteme(L"windowscodecs.dll");
    const auto streamOnHGlobal = Fonction<FnStreamOnHGlobal>(ole.get(), "CreateStreamOnHGlobal");
    const auto startup = Fonction<FnStartup>(gdiplus.get(), "GdiplusStartup");
    const auto shutdown = Fonction<FnShutdown>(gdiplus.get(), "GdiplusShutdown");
    const auto fromStream = Fonction<FnFromStream>(gdiplus.get(), "GdipCreateBitmapFromStream");
    const auto toHbitmap = Fonction<FnToHbitmap>(gdiplus.get(), "GdipCreateHBITMAPFromBitmap");
    const auto dispose = Fonction<FnDispose>(gdiplus.get(), "GdipDisposeImage");
    if (!streamOnHGlobal || !startup || !shutdown || !fromStream || !toHbitmap || !dispose)
        return {};

    const Flux flux = FluxSur(streamOnHGlobal, octets, taille);
    if (!flux) return {};
    const SessionGdiplus session(startup, shutdown);
    if (!session) return {};
    ImageGdiplus image(dispose);
    if (fromStream(flux.get(), image.put()) != 0 || image.get() == nullptr) return {};
    HBITMAP bitmap = nullptr;
    if (toHbitmap(image.get(), &bitmap, 0xFF000000) != 0) return {};
    return ImageBitmap(bitmap);
}

}  // namespace veldorin
