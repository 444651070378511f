#include <windows.h>

#include "interception/command_text.h"
#include "interception/program.h"
#include "interception/splash_win.h"
#include "interception/startup.h"
#include "settings/browse_win.h"
#include "settings/config_win.h"

namespace {

// DLLs come from the system folder only, never from the program's folder or the
// current one, which a user may be able to write to.
void RestreindreDll() {
    using Fn = BOOL(WINAPI*)(DWORD);
    const auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (fn != nullptr) fn(LOAD_LIBRARY_SEARCH_SYSTEM32);
    SetDllDirectoryW(L"");
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    RestreindreDll();
    veldorin::Programme& programme = veldorin::LeProgramme();
    programme.instance = instance;
    veldorin::Demarrage(veldorin::TexteCommande(GetCommandLineA()));

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Tab, Enter for the default button, and the like in the two dialogs.
        if (programme.config && IsDialogMessageW(programme.config->Hwnd(), &msg)) continue;
        if (programme.browse && programme.browse->Hwnd() != nullptr &&
            IsDialogMessageW(programme.browse->Hwnd(), &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    veldorin::Fermeture();
}
