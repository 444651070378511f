#include "system/systeme_win.h"

#include <windows.h>

#include "system/dll_win.h"

namespace veldorin {
namespace {

// A text the system writes into a buffer of the caller's: `ecrire` gives the
// count written, 0 when it fails, or the whole buffer when it is too short.
// The buffer doubles until the text fits, up to the longest path there is.
template <typename Car, typename Ecrire>
std::basic_string<Car> TexteAgrandi(Ecrire ecrire) {
    std::basic_string<Car> texte(MAX_PATH, Car{});
    for (;;) {
        const DWORD n = ecrire(texte.data(), static_cast<DWORD>(texte.size()));
        if (n == 0) return {};
        if (n < texte.size()) {
            texte.resize(n);
            return texte;
        }
        if (texte.size() >= 32768) return {};
        texte.resize(texte.size() * 2);
    }
}

}  // namespace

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
    return TexteAgrandi<wchar_t>(
        [](wchar_t* tampon, DWORD taille) { return GetModuleFileNameW(nullptr, tampon, taille); });
}

std::wstring ImageDuProcessus(HANDLE processus) {
    return TexteAgrandi<wchar_t>([processus](wchar_t* tampon, DWORD taille) -> DWORD {
        DWORD n = taille;
        if (QueryFullProcessImageNameW(processus, 0, tampon, &n)) return n;
        return GetLastError() == ERROR_INSUFFICIENT_BUFFER ? taille : 0;
    });
}

std::string CheminProgramme() {
    return TexteAgrandi<char>(
        [](char* tampon, DWORD taille) { return GetModuleFileNameA(nullptr, tampon, taille); });
}

std::string RepertoireProgramme() {
    const std::string chemin = CheminProgramme();
    const size_t sep = chemin.find_last_of('\\');
    return sep == std::string::npos ? std::string() : chemin.substr(0, sep);
}

}  // namespace veldorin
