// The window procedure of the program's windows: the object is attached on
// WM_NCCREATE, so no message is missed, and detached on WM_NCDESTROY.
#pragma once

#include <windows.h>

namespace veldorin {

// T has: void Attacher(HWND), void Detacher(), LRESULT OnMessage(UINT, WPARAM, LPARAM).
template <typename T>
LRESULT CALLBACK ProcDeFenetre(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        self->Attacher(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->Detacher();
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    return self->OnMessage(msg, wp, lp);
}

// Wine's input method and theme DLLs load these by bare name the first time a
// window needs them, through a search that begins with the program's folder
// whatever SetDefaultDllDirectories said. Loaded from the system folder before
// the first window, they are then found already loaded.
inline void ChargerDllDesFenetres() {
    static const bool charges = [] {
        for (const wchar_t* nom : {L"ole32.dll", L"msimg32.dll"})
            LoadLibraryExW(nom, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return true;
    }();
    (void)charges;
}

// Registers a window class of the program once per run; the background brush
// is made only then and lives with the class. False when it cannot be done.
inline bool EnregistrerClasse(HINSTANCE instance, const wchar_t* nom, WNDPROC proc, COLORREF fond, bool icone) {
    ChargerDllDesFenetres();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(instance, nom, &wc)) return true;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = CreateSolidBrush(fond);
    if (icone) wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    wc.lpszClassName = nom;
    if (RegisterClassExW(&wc)) return true;
    DeleteObject(wc.hbrBackground);
    return false;
}

}  // namespace veldorin
