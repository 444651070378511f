// The floor for any interceptor: no whitelist, no window, straight to the
// script host. The launch benchmark compares veldorin.exe against this.
#include <windows.h>

#include <string>

namespace {

// Everything after the program name, as the C runtime splits it.
const char* TexteArgument(const char* s) {
    if (*s == '"') {
        ++s;
        while (*s != '\0' && *s != '"') ++s;
        if (*s == '"') ++s;
    } else {
        while (*s != '\0' && *s != ' ' && *s != '\t') ++s;
    }
    while (*s == ' ' || *s == '\t') ++s;
    return s;
}

std::string Hote() {
    char racine[MAX_PATH + 1];
    DWORD n = GetEnvironmentVariableA("SystemRoot", racine, sizeof racine);
    if (n == 0 || n >= sizeof racine) n = GetSystemWindowsDirectoryA(racine, sizeof racine);
    if (n == 0 || n >= sizeof racine) return "C:\\WINDOWS\\System32\\WScript.exe";
    std::string hote(racine, n);
    while (!hote.empty() && hote.back() == '\\') hote.pop_back();
    return hote + "\\System32\\WScript.exe";
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::string hote = Hote();
    std::string ligne = "\"" + hote + "\" \"" + TexteArgument(GetCommandLineA()) + "\"";
    // Same start-up state as veldorin gives the host, so both children do the same work.
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWMINIMIZED;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(hote.c_str(), ligne.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi))
        return 1;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 0;
}
