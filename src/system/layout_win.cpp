#include "system/layout.h"

namespace veldorin {
namespace {

const wchar_t* Classe(Genre g) {
    switch (g) {
        case Genre::Label:
        case Genre::Image:
            return L"STATIC";
        case Genre::Bouton:
        case Genre::Cadre:
            return L"BUTTON";
        case Genre::Liste:
            return L"LISTBOX";
    }
    return L"STATIC";
}

DWORD StyleDeGenre(Genre g) {
    switch (g) {
        case Genre::Label:
            return SS_LEFT | SS_NOTIFY;
        case Genre::Image:
            return SS_OWNERDRAW;
        case Genre::Bouton:
            return BS_PUSHBUTTON | WS_TABSTOP;
        case Genre::Cadre:
            return BS_GROUPBOX;
        case Genre::Liste:
            return LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT;
    }
    return 0;
}

}  // namespace

int DpiEcran() {
    using GetDpiForSystemFn = UINT(WINAPI*)();
    static const auto getDpiForSystem = reinterpret_cast<GetDpiForSystemFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForSystem")));
    if (getDpiForSystem != nullptr) {
        const UINT dpi = getDpiForSystem();
        if (dpi != 0) return static_cast<int>(dpi);
    }
    HDC ecran = GetDC(nullptr);
    const int dpi = ecran != nullptr ? GetDeviceCaps(ecran, LOGPIXELSY) : 96;
    if (ecran != nullptr) ReleaseDC(nullptr, ecran);
    return dpi > 0 ? dpi : 96;
}

SIZE TailleExterieure(int cx, int cy, DWORD style, DWORD exStyle, int dpi) {
    RECT r{0, 0, Pixels(cx, dpi), Pixels(cy, dpi)};
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

bool CreerElements(HWND fenetre, std::span<const Element> table, int dpi) {
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(fenetre, GWLP_HINSTANCE));
    std::vector<HWND> crees;
    for (const Element& e : table) {
        HWND parent = e.parent == 0 ? fenetre : GetDlgItem(fenetre, e.parent);
        if (parent == nullptr) {
            // Children of children are found through their own parent.
            for (HWND c : crees)
                if (GetDlgCtrlID(c) == e.parent) parent = c;
        }
        HWND h = parent == nullptr
                     ? nullptr
                     : CreateWindowExW(e.exStyle, Classe(e.genre), e.texte,
                                       WS_CHILD | StyleDeGenre(e.genre) | e.style,
                                       Pixels(e.x, dpi), Pixels(e.y, dpi), Pixels(e.cx, dpi),
                                       Pixels(e.cy, dpi), parent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(e.id)),
                                       instance, nullptr);
        if (h == nullptr) {
            for (auto it = crees.rbegin(); it != crees.rend(); ++it) DestroyWindow(*it);
            return false;
        }
        crees.push_back(h);
    }
    return true;
}

void Centrer(HWND fenetre) {
    RECT r;
    GetWindowRect(fenetre, &r);
    RECT travail;
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &travail, 0))
        travail = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const int cx = r.right - r.left;
    const int cy = r.bottom - r.top;
    SetWindowPos(fenetre, nullptr, travail.left + (travail.right - travail.left - cx) / 2,
                 travail.top + (travail.bottom - travail.top - cy) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace veldorin
