#include "interception/program.h"

#include "interception/splash_win.h"
#include "settings/browse_win.h"
#include "settings/config_win.h"

namespace veldorin {

Programme::Programme() = default;
Programme::~Programme() = default;

Programme& LeProgramme() {
    static Programme programme;
    return programme;
}

Splash& Banniere() {
    Programme& p = LeProgramme();
    if (!p.splash) {
        p.splash = Splash::Creer(p.instance);
        if (!p.splash) Fermeture();
    }
    return *p.splash;
}

Config* Reglages() {
    Programme& p = LeProgramme();
    if (!p.config) p.config = Config::Construire(p.instance, Banniere().Hwnd());
    return p.config.get();
}

bool AfficherReglages() {
    Config* config = Reglages();
    if (config == nullptr) return false;
    config->Afficher();
    return true;
}

void AfficherSelecteur() {
    Programme& p = LeProgramme();
    if (p.browse && p.browse->Hwnd() != nullptr) {
        SetForegroundWindow(p.browse->Hwnd());
        return;
    }
    p.browse.reset();
    if (p.config) p.browse = Browse::Ouvrir(p.instance, *p.config, p.cheminRetenu);
}

void Fermeture() {
    Programme& p = LeProgramme();
    // A window already gone makes DestroyWindow fail; that is fine here.
    if (p.config && p.config->Hwnd() != nullptr) DestroyWindow(p.config->Hwnd());
    if (p.browse && p.browse->Hwnd() != nullptr) DestroyWindow(p.browse->Hwnd());
    if (p.splash && p.splash->Hwnd() != nullptr) DestroyWindow(p.splash->Hwnd());
    ExitProcess(0);
}

}  // namespace veldorin
