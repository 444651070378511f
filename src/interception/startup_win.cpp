#include "interception/startup_win.h"

#include <windows.h>

#include "resources/resource_ids.h"
#include "system/chemins_win.h"
#include "system/dll_win.h"
#include "system/redirection.h"
#include "system/systeme_win.h"
#include "whitelist/file.h"

namespace veldorin {
namespace {

// The script is looked for where the 64-bit system, which will run it, has it.
std::optional<std::uint64_t> TailleScript(const std::string& chemin) {
    const VueNative vue;
    if (!FileExists(chemin)) return std::nullopt;
    return TailleFichier(chemin);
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
    f.entrees = [] { return LireTout(CheminListeBlanche()); };
    f.commandeOuverte = LireRegistre;
    f.systemRoot = SystemRoot();
    f.wow64 = Wow64();
    f.existe = [](const std::string& chemin) {
        return GetFileAttributesA(chemin.c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    f.outils = OutilsSysteme();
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
