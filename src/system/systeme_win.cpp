#include "system/systeme_win.h"

#include <windows.h>

#include "system/dll_win.h"

namespace veldorin {

bool Wow64() {
    static const bool wow64 = [] {
        const auto fn = Fonction<BOOL(WINAPI*)(HANDLE, PBOOL)>(GetModuleHandleW(L"kernel32.dll"),
                                                               "IsWow64Process");
        BOOL oui = FALSE;
        return fn != nullptr && fn(GetCurrentProcess(), &oui) && oui;
    }();
    return wow64;
}

std::string SystemRoot() {
    char tampon[MAX_PATH + 1];
    DWORD n = GetEnvironmentVariableA("SystemRoot", tampon, sizeof tampon);
    if (n == 0 || n >= sizeof tampon) n = GetSystemWindowsDirectoryA(tampon, sizeof tampon);
    if (n == 0 || n >= sizeof tampon) return "C:\\WINDOWS";
    std::string racine(tampon, n);
    while (!racine.empty() && racine.back() == '\\') racine.pop_back();
    return racine;
}

std::string CheminSysteme(const std::string& nom) {
    return SystemRoot() + "\\System32\\" + nom;
}

std::wstring CheminProgrammeLarge() {
    std::wstring chemin(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, chemin.data(), static_cast<DWORD>(chemin.size()));
        if (n == 0) return {};
        if (n < chemin.size()) {
            chemin.resize(n);
            return chemin;
        }
        chemin.resize(chemin.size() * 2);
    }
}

std::wstring ImageDuProcessus(HANDLE processus) {
    std::wstring chemin(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = static_cast<DWORD>(chemin.size());
        if (QueryFullProcessImageNameW(processus, 0, chemin.data(), &n)) {
            chemin.resize(n);
            return chemin;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || chemin.size() >= 32768) return {};
        chemin.resize(chemin.size() * 2);
    }
}

std::string CheminProgramme() {
    std::string chemin(MAX_PATH, '\0');
    for (;;) {
        const DWORD n =
            GetModuleFileNameA(nullptr, chemin.data(), static_cast<DWORD>(chemin.size()));
        if (n == 0) return {};
        if (n < chemin.size()) {
            chemin.resize(n);
            return chemin;
        }
        chemin.resize(chemin.size() * 2);
    }
}

std::string RepertoireProgramme() {
    const std::string chemin = CheminProgramme();
    const size_t sep = chemin.find_last_of('\\');
    return sep == std::string::npos ? std::string() : chemin.substr(0, sep);
}

}  // namespace veldorin
