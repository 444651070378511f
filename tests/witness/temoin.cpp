// Stands in for a planted program: leaves "<its own path>.ran" when it runs.
#include <windows.h>

int main() {
    char chemin[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, chemin, MAX_PATH - 5);
    lstrcpyA(chemin + n, ".ran");
    HANDLE f = CreateFileA(chemin, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
        DWORD e;
        WriteFile(f, "ran", 3, &e, nullptr);
        CloseHandle(f);
    }
    return 0;
}
