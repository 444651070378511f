#include "interception/startup_win.h"

#include <windows.h>

#include "interception/lanceur_win.h"
#include "policy/policy_win.h"
#include "resources/resource_ids.h"
#include "system/chemins_win.h"
#include "system/dll_win.h"
#include "system/redirection.h"
#include "system/systeme_win.h"
#include "system/texte_win.h"
#include "whitelist/est_liste_win.h"
#include "whitelist/file.h"

namespace veldorin {
namespace {

// The script is looked for where the 64-bit system, which will run it, has
// it, by the name the shell gave: one question for what it is and its size.
std::optional<std::uint64_t> TailleScript(const std::wstring& chemin) {
    const VueNative vue;
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExW(chemin.c_str(), GetFileExInfoStandard, &d) ||
        (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return (static_cast<std::uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
}

std::optional<std::vector<std::wstring>> Entrees() {
    const auto entrees = LireTout(CheminListeBlanche());
    if (!entrees) return std::nullopt;
    return EntreesLarges(*entrees);
}

// As SystemRoot(), in full.
std::wstring SystemRootLarge() {
    wchar_t tampon[MAX_PATH + 1];
    DWORD n = GetEnvironmentVariableW(L"SystemRoot", tampon, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH) n = GetSystemWindowsDirectoryW(tampon, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH) return L"C:\\WINDOWS";
    std::wstring racine(tampon, n);
    while (!racine.empty() && racine.back() == L'\\') racine.pop_back();
    return racine;
}

EtatListe EtatDeLaListe(const std::string& chemin) {
    if (FileExists(chemin)) return EtatListe::Fichier;
    return CheminOccupe(chemin) ? EtatListe::Occupee : EtatListe::Absente;
}

}  // namespace

FaitsDemarrage FaitsDuSysteme() {
    FaitsDemarrage f;
    f.liste = EtatDeLaListe(CheminListeBlanche());
    f.tailleScript = TailleScript;
    f.entrees = Entrees;
    f.commandeOuverte = LireRegistre;
    f.systemRoot = SystemRootLarge();
    f.wow64 = Wow64();
    f.existe = [](const std::wstring& chemin) {
        return GetFileAttributesW(chemin.c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    f.versPageListe = AnsiExact;
    f.outils = OutilsListeSysteme();
    f.strategie = StrategieMachine;
    return f;
}

void JouerAlerte() {
    HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(IDR_WARN), L"WARN");
    HGLOBAL donnees = res != nullptr ? LoadResource(nullptr, res) : nullptr;
    const void* image = donnees != nullptr ? LockResource(donnees) : nullptr;
    if (image == nullptr) return;
    // The sound DLL is loaded for a blocked script only. Resources stay mapped
    // for the life of the process, as the asynchronous playback needs; so
    // does the DLL.
    const auto jouer = FonctionSysteme<BOOL(WINAPI*)(LPCSTR, UINT)>(L"winmm.dll", "sndPlaySoundA");
    if (jouer != nullptr) jouer(static_cast<LPCSTR>(image), SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

}  // namespace veldorin
