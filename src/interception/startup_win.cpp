#include <windows.h>

#include "interception/program.h"
#include "interception/script_types.h"
#include "interception/short_path.h"
#include "interception/splash.h"
#include "interception/startup.h"
#include "interception/texts.h"
#include "settings/config.h"
#include "resources/resource_ids.h"
#include "whitelist/file.h"

namespace veldorin {
namespace {

void JouerAlerte() {
    HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(IDR_WARN), L"WARN");
    HGLOBAL donnees = res != nullptr ? LoadResource(nullptr, res) : nullptr;
    const void* image = donnees != nullptr ? LockResource(donnees) : nullptr;
    // Resources stay mapped for the life of the process, as the asynchronous
    // playback needs.
    if (image != nullptr)
        sndPlaySoundA(static_cast<LPCSTR>(image), SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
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

std::string NomCourt(std::string_view chemin) { return DemanderChemin(GetShortPathNameA, chemin); }
std::string NomLong(std::string_view chemin) { return DemanderChemin(GetLongPathNameA, chemin); }

std::string Majuscules(std::string_view texte) {
    std::string s(texte);
    if (!s.empty()) CharUpperBuffA(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

const OutilsChemin& OutilsSysteme() {
    static const OutilsChemin outils{NomCourt, NomLong, Majuscules};
    return outils;
}

Issue ListeBlanche(Splash& splash, const std::string& script) {
    // An unreadable whitelist allows nothing.
    const auto entrees = LireTout(CheminListeBlanche());
    const bool liste = entrees && EstListe(*entrees, script, OutilsSysteme());
    if (!liste) {
        JouerAlerte();
        splash.Afficher();
        return Issue::Bloque;
    }
    const TypeScript* type = TypePourChemin(script);
    if (type == nullptr) return Issue::NonLance;
    LireRegistre(std::string(type->nomRegistre), script);
    return Issue::NonLance;
}

void Demarrage(Splash& splash, std::string_view texteCommande) {
    Programme& programme = LeProgramme();
    const std::string cheminListe = CheminListeBlanche();
    if (!FileExists(cheminListe)) {
        CreerVide(cheminListe);
        splash.SetTips(L"!");
        // Loading the settings window installs the hooks; the command text is
        // not looked at.
        Config* config = Reglages();
        if (config == nullptr) Fermeture();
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

    splash.DemarrerTheForce();
    splash.cheminScript = std::string(texteCommande);
    programme.cheminRetenu = splash.cheminScript;

    if (!FileExists(splash.cheminScript) || TailleFichier(splash.cheminScript) == 0) Fermeture();
    if (ListeBlanche(splash, splash.cheminScript) != Issue::Bloque) Fermeture();
    MessageBeep(MB_OK);
}

}  // namespace veldorin
