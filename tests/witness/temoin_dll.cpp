// Stands in for a planted DLL: leaves "<its own path>.ran" when it is loaded.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE module, DWORD raison, LPVOID) {
    if (raison != DLL_PROCESS_ATTACH) return TRUE;
    char chemin[MAX_PATH];
    const DWORD n = GetModuleFileNameA(module, chemin, MAX_PATH - 5);
    lstrcpyA(chemin + n, ".ran");
    HANDLE f = CreateFileA(chemin, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
        DWORD e;
        WriteFile(f, "ran", 3, &e, nullptr);
        CloseHandle(f);
    }
    return TRUE;
}
