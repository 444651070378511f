// What a witness leaves when it runs or is loaded: "<its own path>.ran".
#pragma once

#include <windows.h>

inline void LaisserTrace(HMODULE module) {
    char chemin[MAX_PATH];
    const DWORD n = GetModuleFileNameA(module, chemin, MAX_PATH - 5);
    lstrcpyA(chemin + n, ".ran");
    HANDLE f = CreateFileA(chemin, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
        DWORD e;
        WriteFile(f, "ran", 3, &e, nullptr);
        CloseHandle(f);
    }
}
