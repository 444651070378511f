#include <vector>

#include "system/registry.h"
#include "system/value_text.h"

namespace veldorin {
namespace {

DWORD TailleSiType(HKEY cle, const std::string& nom, DWORD type1, DWORD type2) {
    if (cle == nullptr) return 0;
    DWORD type = 0;
    DWORD taille = 0;
    if (RegQueryValueExA(cle, nom.c_str(), nullptr, &type, nullptr, &taille) != ERROR_SUCCESS)
        return 0;
    return (type == type1 || type == type2) ? taille : 0;
}

}  // namespace

Cle OuvrirCle(HKEY racine, const std::string& sousCle, REGSAM vue) {
    Cle cle;
    if (RegOpenKeyExA(racine, sousCle.c_str(), 0, KEY_ALL_ACCESS | vue, cle.put()) != ERROR_SUCCESS)
        cle.release();
    return cle;
}

Cle OuvrirCleLecture(HKEY racine, const std::string& sousCle, REGSAM vue) {
    Cle cle;
    if (RegOpenKeyExA(racine, sousCle.c_str(), 0, KEY_QUERY_VALUE | vue, cle.put()) != ERROR_SUCCESS) cle.release();
    return cle;
}

DWORD TailleCommande(HKEY cle, const std::string& nom) {
    return TailleSiType(cle, nom, REG_EXPAND_SZ, REG_EXPAND_SZ);
}

DWORD TailleValeur(HKEY cle, const std::string& nom) {
    return TailleSiType(cle, nom, REG_SZ, REG_DWORD);
}

std::string LireValeur(HKEY cle, const std::string& nom, DWORD taille) {
    if (cle == nullptr || taille == 0) return {};
    std::vector<unsigned char> tampon(taille);
    DWORD lu = taille;
    if (RegQueryValueExA(cle, nom.c_str(), nullptr, nullptr, tampon.data(), &lu) != ERROR_SUCCESS)
        return {};
    if (lu > taille) lu = taille;
    return TexteValeur(tampon.data(), lu, nom);
}

bool ValeurExiste(HKEY cle, const std::string& nom) {
    return cle != nullptr && RegQueryValueExA(cle, nom.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

namespace {

Noyau Demarrer(const std::string& application, const std::string& ligne, int style) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(style);
    PROCESS_INFORMATION pi{};
    std::vector<char> mutable_ligne(ligne.begin(), ligne.end());
    mutable_ligne.push_back('\0');
    if (!CreateProcessA(application.c_str(), mutable_ligne.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &si, &pi))
        return Noyau();
    Noyau fil(pi.hThread);
    return Noyau(pi.hProcess);
}

}  // namespace

bool Executer(const std::string& application, const std::string& ligne, int style) {
    return static_cast<bool>(Demarrer(application, ligne, style));
}

bool ExecuterEtAttendre(const std::string& application, const std::string& ligne, int style, DWORD ms) {
    const Noyau processus = Demarrer(application, ligne, style);
    if (!processus) return false;
    WaitForSingleObject(processus.get(), ms);
    return true;
}

bool Wow64() {
    static const bool wow64 = [] {
        using Fn = BOOL(WINAPI*)(HANDLE, PBOOL);
        const auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "IsWow64Process")));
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

}  // namespace veldorin
