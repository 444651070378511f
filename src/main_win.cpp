#include <windows.h>

#include "app_win.h"
#include "interception/command_text.h"
#include "system/dll_win.h"

namespace {

// DLLs come from the system folder only, never from the program's folder or the
// current one, which a user may be able to write to.
void RestreindreDll() {
    const auto fn = veldorin::Fonction<BOOL(WINAPI*)(DWORD)>(GetModuleHandleW(L"kernel32.dll"),
                                                             "SetDefaultDllDirectories");
    if (fn != nullptr) fn(LOAD_LIBRARY_SEARCH_SYSTEM32);
    SetDllDirectoryW(L"");
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    RestreindreDll();
    veldorin::LeProgramme().instance = instance;
    veldorin::Demarrage(veldorin::TexteCommande(GetCommandLineW()));
    veldorin::BoucleDeMessages();
}
