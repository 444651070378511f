// Owners for the drawing objects of the windows: fonts, brushes, bitmaps, device
// contexts, and the object selected into a device context for a while.
#pragma once

#include <windows.h>

#include "system/unique_handle.h"

namespace veldorin {

template <typename H>
struct ObjetGdiTraits {
    using Type = H;
    static H Invalid() { return nullptr; }
    static void Close(H h) { DeleteObject(h); }
};
using Police = UniqueHandle<ObjetGdiTraits<HFONT>>;
using Brosse = UniqueHandle<ObjetGdiTraits<HBRUSH>>;
using ImageBitmap = UniqueHandle<ObjetGdiTraits<HBITMAP>>;

struct DcMemoireTraits {  // CreateCompatibleDC
    using Type = HDC;
    static HDC Invalid() { return nullptr; }
    static void Close(HDC h) { DeleteDC(h); }
};
using DcMemoire = UniqueHandle<DcMemoireTraits>;

struct DcEcranTraits {  // GetDC(nullptr)
    using Type = HDC;
    static HDC Invalid() { return nullptr; }
    static void Close(HDC h) { ReleaseDC(nullptr, h); }
};
using DcEcran = UniqueHandle<DcEcranTraits>;

// An object selected into a device context until the end of the scope, when
// what was there before is put back: the object may then be deleted.
class Selection {
  public:
    Selection(HDC dc, HGDIOBJ objet)
        : dc_(dc), ancien_(objet != nullptr ? SelectObject(dc, objet) : nullptr) {}
    ~Selection() {
        if (ancien_ != nullptr && ancien_ != HGDI_ERROR) SelectObject(dc_, ancien_);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

  private:
    HDC dc_;
    HGDIOBJ ancien_;
};

}  // namespace veldorin
