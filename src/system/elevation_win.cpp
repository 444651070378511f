#include "system/elevation_win.h"

#include <windows.h>
#include <sddl.h>
#include <shellapi.h>
#include <wtsapi32.h>

#include <string>
#include <vector>

#include "system/dll_win.h"
#include "system/systeme_win.h"
#include "system/texte_win.h"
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

std::optional<std::string> TexteDuSid(PSID sid) {
    if (sid == nullptr || !IsValidSid(sid)) return std::nullopt;
    wchar_t* texte = nullptr;
    if (!ConvertSidToStringSidW(sid, &texte)) return std::nullopt;
    const MemoireLocale memoire(texte);
    return Utf8DepuisLarge(texte);
}

// As the system compares account names: case-blind.
std::string Majuscules(std::wstring texte) {
    if (!texte.empty())
        LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, texte.c_str(),
                     static_cast<int>(texte.size()), texte.data(), static_cast<int>(texte.size()));
    return Utf8DepuisLarge(texte);
}

// What the session service hands over, freed with its own WTSFreeMemory.
class MemoireWts {
  public:
    using Liberer = void(WINAPI*)(void*);
    MemoireWts(void* memoire, Liberer liberer) : memoire_(memoire), liberer_(liberer) {}
    ~MemoireWts() {
        if (memoire_ != nullptr) liberer_(memoire_);
    }
    MemoireWts(const MemoireWts&) = delete;
    MemoireWts& operator=(const MemoireWts&) = delete;

  private:
    void* memoire_;
    Liberer liberer_;
};

// The user of a process as the session service lists it: no handle on the
// process, so another account's process tells it too.
std::optional<std::string> SidParLaSession(DWORD pid) {
    using Enumerer = BOOL(WINAPI*)(HANDLE, DWORD, DWORD, WTS_PROCESS_INFOW**, DWORD*);
    static const auto enumerer =
        FonctionSysteme<Enumerer>(L"wtsapi32.dll", "WTSEnumerateProcessesW");
    static const auto liberer =
        FonctionSysteme<MemoireWts::Liberer>(L"wtsapi32.dll", "WTSFreeMemory");
    if (enumerer == nullptr || liberer == nullptr) return std::nullopt;
    WTS_PROCESS_INFOW* liste = nullptr;
    DWORD n = 0;
    if (!enumerer(WTS_CURRENT_SERVER_HANDLE, 0, 1, &liste, &n) || liste == nullptr)
        return std::nullopt;
    const MemoireWts memoire(liste, liberer);
    std::optional<std::string> sid;
    for (DWORD i = 0; i < n && !sid; ++i)
        if (liste[i].ProcessId == pid) sid = TexteDuSid(liste[i].pUserSid);
    return sid;
}

// "DOMAINE\NOM" of the account; nothing when it cannot be named.
std::optional<std::string> NomDuCompte(PSID sid) {
    wchar_t nom[256], domaine[256];
    DWORD n = 256, d = 256;
    SID_NAME_USE genre;
    if (sid == nullptr || !LookupAccountSidW(nullptr, sid, nom, &n, domaine, &d, &genre))
        return std::nullopt;
    return Majuscules(std::wstring(domaine) + L"\\" + nom);
}

// The user logged on to the session, as its service names him.
std::optional<std::string> NomDeLaSession(DWORD session) {
    using Demander = BOOL(WINAPI*)(HANDLE, DWORD, WTS_INFO_CLASS, LPWSTR*, DWORD*);
    static const auto demander =
        FonctionSysteme<Demander>(L"wtsapi32.dll", "WTSQuerySessionInformationW");
    static const auto liberer =
        FonctionSysteme<MemoireWts::Liberer>(L"wtsapi32.dll", "WTSFreeMemory");
    if (demander == nullptr || liberer == nullptr) return std::nullopt;
    auto lire = [&](WTS_INFO_CLASS quoi) -> std::optional<std::wstring> {
        LPWSTR texte = nullptr;
        DWORD taille = 0;
        if (!demander(WTS_CURRENT_SERVER_HANDLE, session, quoi, &texte, &taille) ||
            texte == nullptr)
            return std::nullopt;
        const MemoireWts memoire(texte, liberer);
        return std::wstring(texte, wcsnlen(texte, taille / sizeof(wchar_t)));
    };
    const auto nom = lire(WTSUserName);
    const auto domaine = lire(WTSDomainName);
    if (!nom || nom->empty() || !domaine) return std::nullopt;
    return Majuscules(*domaine + L"\\" + *nom);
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

ComptesVus ComptesDuBureau() {
    ComptesVus vus;
    const std::vector<BYTE> moi = UtilisateurDe(GetCurrentProcess());
    if (!moi.empty()) {
        const PSID sid = reinterpret_cast<const TOKEN_USER*>(moi.data())->User.Sid;
        vus.sidProcessus = TexteDuSid(sid);
        vus.nomProcessus = NomDuCompte(sid);
    }
    DWORD session = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session)) session = WTS_CURRENT_SESSION;
    DWORD pid = 0;
    if (const HWND coquille = GetShellWindow()) GetWindowThreadProcessId(coquille, &pid);
    if (pid != 0) {
        vus.sidBureau = SidParLaSession(pid);
        if (!vus.sidBureau) {
            // Without the session service: the shell's token, which opens
            // for the same account only.
            const Noyau shell(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
            const std::vector<BYTE> lui = shell ? UtilisateurDe(shell.get()) : std::vector<BYTE>{};
            if (!lui.empty())
                vus.sidBureau =
                    TexteDuSid(reinterpret_cast<const TOKEN_USER*>(lui.data())->User.Sid);
        }
        DWORD sienne = 0;
        if (ProcessIdToSessionId(pid, &sienne)) session = sienne;
    }
    vus.nomSession = NomDeLaSession(session);
    return vus;
}

CompteBureau CompteFaceAuBureau() {
    return ComparerAuBureau(ComptesDuBureau());
}

}  // namespace veldorin
