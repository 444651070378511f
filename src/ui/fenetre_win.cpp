#include "ui/fenetre_win.h"

#include "system/dll_win.h"

namespace veldorin {
namespace {

// Wine's input method DLL loads this by bare name the first time a window
// needs it, through a search that begins with the program's folder whatever
// SetDefaultDllDirectories said. Loaded from the system folder before the
// first window, it is then found already loaded, for the whole run. (The
// theme DLL's own, for the styled controls: ActiverStylesVisuels.)
void ChargerDllDesFenetres() {
    static const Bibliotheque ole32 = ChargerSysteme(L"ole32.dll");
}

}  // namespace

bool EnregistrerClasse(HINSTANCE instance, const wchar_t* nom, WNDPROC proc, COLORREF fond,
                       bool icone) {
    ChargerDllDesFenetres();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(instance, nom, &wc)) return true;
    Brosse brosse(CreateSolidBrush(fond));
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = brosse.get();
    if (icone) wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    wc.lpszClassName = nom;
    if (!RegisterClassExW(&wc)) return false;
    // The class's now: the system deletes it with the class.
    brosse.release();
    return true;
}

}  // namespace veldorin
