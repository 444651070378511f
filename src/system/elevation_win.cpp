#include "system/elevation_win.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "system/dll_win.h"
#include "system/systeme_win.h"
#include "system/win_handles_win.h"

namespace veldorin {
namespace {

// The TOKEN_USER of the process, as the bytes that hold it; empty when it
// cannot be read.
std::vector<BYTE> UtilisateurDe(HANDLE processus) {
    HANDLE brut = nullptr;
    if (!OpenProcessToken(processus, TOKEN_QUERY, &brut)) return {};
    const Noyau jeton(brut);
    DWORD taille = 0;
    GetTokenInformation(jeton.get(), TokenUser, nullptr, 0, &taille);
    if (taille == 0) return {};
    std::vector<BYTE> octets(taille);
    if (!GetTokenInformation(jeton.get(), TokenUser, octets.data(), taille, &taille)) return {};
    return octets;
}

}  // namespace

DWORD RelancerEnAdministrateur(HWND fenetre) {
    using Fn = BOOL(WINAPI*)(SHELLEXECUTEINFOW*);
    // shell32 is big and only this click needs it.
    const auto executer = FonctionSysteme<Fn>(L"shell32.dll", "ShellExecuteExW");
    if (executer == nullptr) return ERROR_PROC_NOT_FOUND;
    const std::wstring programme = CheminProgrammeLarge();
    if (programme.empty()) return GetLastError();
    SHELLEXECUTEINFOW sei{};
    sei.cbSize = sizeof sei;
    // No asynchronous start: the process exists, or the call failed, before
    // this returns.
    sei.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    sei.hwnd = fenetre;
    sei.lpVerb = L"runas";
    sei.lpFile = programme.c_str();
    sei.nShow = SW_SHOWNORMAL;
    if (!executer(&sei)) {
        const DWORD erreur = GetLastError();
        return erreur != ERROR_SUCCESS ? erreur : ERROR_GEN_FAILURE;
    }
    const Noyau processus(sei.hProcess);
    return ERROR_SUCCESS;
}

std::optional<bool> MemeUtilisateur(HANDLE processus, HANDLE autre) {
    const std::vector<BYTE> a = UtilisateurDe(processus);
    const std::vector<BYTE> b = UtilisateurDe(autre);
    if (a.empty() || b.empty()) return std::nullopt;
    return EqualSid(reinterpret_cast<const TOKEN_USER*>(a.data())->User.Sid,
                    reinterpret_cast<const TOKEN_USER*>(b.data())->User.Sid) != FALSE;
}

std::optional<bool> AutreCompteQueLeBureau() {
    const HWND coquille = GetShellWindow();
    if (coquille == nullptr) return std::nullopt;
    DWORD pid = 0;
    GetWindowThreadProcessId(coquille, &pid);
    if (pid == 0) return std::nullopt;
    const Noyau shell(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!shell) return std::nullopt;
    const std::optional<bool> meme = MemeUtilisateur(GetCurrentProcess(), shell.get());
    if (!meme) return std::nullopt;
    return !*meme;
}

}  // namespace veldorin
