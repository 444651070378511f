#include "interception/startup_win.h"

#include <windows.h>

#include <vector>

#include "interception/lanceur_win.h"
#include "journal/sha256.h"
#include "resources/resource_ids.h"
#include "system/chemins_win.h"
#include "system/dll_win.h"
#include "system/redirection.h"
#include "system/systeme_win.h"
#include "system/texte_win.h"
#include "system/win_handles_win.h"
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

// The list's pinned entries, kept from the one reading of the list.
std::vector<EntreeEpinglee>& Epinglees() {
    static std::vector<EntreeEpinglee> epinglees;
    return epinglees;
}

// The script held open from its hash until its host has started.
Fichier& ScriptTenu() {
    static Fichier tenu;
    return tenu;
}

std::optional<std::vector<std::wstring>> Entrees() {
    const auto entrees = LireTout(CheminListeBlanche());
    if (!entrees) return std::nullopt;
    ListeScindee liste = ScinderListe(*entrees);
    Epinglees() = EpingleesLarges(liste.epinglees);
    return EntreesLarges(liste.chemins);
}

// Opened where the 64-bit system has it, for reading and sharing reads only:
// while the handle lives nobody can write to the file, rename it or delete
// it, nor put another in its place.
std::string EmpreinteTenue(const std::wstring& chemin) {
    const VueNative vue;
    Fichier f(CreateFileW(chemin.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!f) return {};
    LARGE_INTEGER taille;
    if (!GetFileSizeEx(f.get(), &taille) ||
        static_cast<std::uint64_t>(taille.QuadPart) > kTailleMaxEmpreinte)
        return {};
    EmpreinteFichier empreinte;
    EmpreinteDebut(empreinte);
    std::vector<char> morceau(64 * 1024);
    for (;;) {
        DWORD lus = 0;
        if (!ReadFile(f.get(), morceau.data(), static_cast<DWORD>(morceau.size()), &lus, nullptr))
            return {};
        if (lus == 0) break;
        if (!EmpreinteAjoute(empreinte, std::string_view(morceau.data(), lus))) return {};
    }
    ScriptTenu() = std::move(f);
    return EmpreinteFin(empreinte);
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
    f.epinglees = [] { return Epinglees(); };
    f.empreinteTenue = EmpreinteTenue;
    f.commandeOuverte = LireRegistre;
    f.systemRoot = SystemRootLarge();
    f.wow64 = Wow64();
    f.existe = [](const std::wstring& chemin) {
        return GetFileAttributesW(chemin.c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    f.versPageListe = AnsiExact;
    f.outils = OutilsFichierSysteme();
    return f;
}

void LacherScript() {
    ScriptTenu().reset();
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
