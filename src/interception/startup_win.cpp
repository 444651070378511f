#include <windows.h>

#include "interception/program.h"
#include "interception/script_types.h"
#include "interception/short_path.h"
#include "interception/splash_win.h"
#include "interception/startup.h"
#include "texts/texts.h"
#include "settings/config_win.h"
#include "resources/resource_ids.h"
#include "system/redirection.h"
#include "whitelist/file.h"

namespace veldorin {
namespace {

void JouerAlerte() {
    HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(IDR_WARN), L"WARN");
    HGLOBAL donnees = res != nullptr ? LoadResource(nullptr, res) : nullptr;
    const void* image = donnees != nullptr ? LockResource(donnees) : nullptr;
    if (image == nullptr) return;
    // The sound DLL is loaded for a blocked script only, from the system folder.
    HMODULE winmm = LoadLibraryExW(L"winmm.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    using Fn = BOOL(WINAPI*)(LPCSTR, UINT);
    const auto jouer =
        winmm != nullptr ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(winmm, "sndPlaySoundA"))) : nullptr;
    // Resources stay mapped for the life of the process, as the asynchronous
    // playback needs; so does the DLL.
    if (jouer != nullptr) jouer(static_cast<LPCSTR>(image), SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

// The lead bytes of the code page the A file functions read paths in.
OctetsDeTete TetesAnsi() {
    OctetsDeTete tetes;
    const UINT page = GetACP();
    for (int b = 0; b < 256; ++b)
        if (IsDBCSLeadByteEx(page, static_cast<BYTE>(b))) tetes.set(static_cast<size_t>(b));
    return tetes;
}

// The script is looked for where the 64-bit system, which will run it, has it.
bool ScriptNonVide(const std::string& chemin) {
    const VueNative vue;
    return FileExists(chemin) && TailleFichier(chemin) > 0;
}

}  // namespace

std::string DemanderChemin(ApiChemin api, std::string_view chemin) {
    const std::string entree(chemin);
    std::string tampon(300, '\0');
    for (int essai = 0; essai < 4; ++essai) {
        const DWORD n = api(entree.c_str(), tampon.data(), static_cast<DWORD>(tampon.size()));
        if (n == 0) return {};
        if (n < tampon.size()) {
            tampon.resize(n);
            return tampon;
        }
        tampon.assign(n + 1, '\0');
    }
    return {};
}

// Script and entries are both seen as the 64-bit system sees them: under
// System32 the files the user and the script host see, not SysWOW64's.
std::string NomCourt(std::string_view chemin) {
    const VueNative vue;
    return DemanderChemin(GetShortPathNameA, chemin);
}
std::string NomLong(std::string_view chemin) {
    const VueNative vue;
    return DemanderChemin(GetLongPathNameA, chemin);
}

// The system's ANSI character set, accents included, without needing the
// windowing DLLs on the way to a launch.
std::string Majuscules(std::string_view texte) {
    if (texte.empty()) return {};
    const int n = LCMapStringA(LOCALE_SYSTEM_DEFAULT, LCMAP_UPPERCASE, texte.data(), static_cast<int>(texte.size()),
                               nullptr, 0);
    if (n <= 0) return std::string(texte);
    std::string s(static_cast<size_t>(n), '\0');
    LCMapStringA(LOCALE_SYSTEM_DEFAULT, LCMAP_UPPERCASE, texte.data(), static_cast<int>(texte.size()), s.data(), n);
    return s;
}

const OutilsChemin& OutilsSysteme() {
    static const OutilsChemin outils{NomCourt, NomLong, Majuscules, TetesAnsi()};
    return outils;
}

Issue ListeBlanche(const std::string& script) {
    // An unreadable whitelist allows nothing.
    const auto entrees = LireTout(CheminListeBlanche());
    const bool liste = entrees && EstListe(*entrees, script, OutilsSysteme());
    if (!liste) {
        JouerAlerte();
        Banniere().Afficher();
        return Issue::Bloque;
    }
    const TypeScript* type = TypePourChemin(script);
    if (type == nullptr) return Issue::NonLance;
    LireRegistre(std::string(type->nomRegistre), script);
    return Issue::NonLance;
}

void Demarrage(std::string_view texteCommande) {
    Programme& programme = LeProgramme();
    const std::string cheminListe = CheminListeBlanche();
    // A directory in the whitelist's place is no first run: the list could
    // never be created there, so it reads as unreadable and blocks everything.
    if (!FileExists(cheminListe) && !CheminOccupe(cheminListe)) {
        CreerVide(cheminListe);
        Banniere().SetTips(kMarquePremierLancement);
        // Loading the settings window installs the hooks; the command text is
        // not looked at.
        Config* config = Reglages();
        if (config == nullptr) {
            // Nothing was installed: the next start must be a first run again.
            Supprimer(cheminListe);
            Fermeture();
        }
        config->SetSpeech(kTexteBienvenue);
        config->Afficher();
        return;
    }
    if (texteCommande.empty()) {
        if (!AfficherReglages()) Fermeture();
        return;
    }
    // One character cannot name a script, and nothing would be shown.
    if (texteCommande.size() <= 1) Fermeture();

    // The keep-on-top timer belongs to the banner, which only a blocked script
    // shows: it starts with it.
    programme.theForce = true;
    programme.cheminScript = std::string(texteCommande);
    programme.cheminRetenu = programme.cheminScript;

    if (!ScriptNonVide(programme.cheminScript)) Fermeture();
    if (ListeBlanche(programme.cheminScript) != Issue::Bloque) Fermeture();
    MessageBeep(MB_OK);
}

}  // namespace veldorin
