// The application shell: what lives for the whole run, the one place that
// knows both the banner and the settings window, the message loop, and the
// program's single way out.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "interception/splash_host.h"
#include "settings/hote_config.h"

namespace veldorin {

class Splash;
class Config;
class Browse;
class Etat;
class FenetreJournal;

// It owns every window; none owns another.
struct Programme final : HoteSplash, HoteConfig {
    Programme();
    ~Programme();
    HINSTANCE instance = nullptr;
    std::unique_ptr<Splash> splash;  // made when first needed: an allowed script never needs it
    std::unique_ptr<Config> config;  // built the first time it is needed
    std::unique_ptr<Browse> browse;  // the picker, kept until the next opening once closed
    std::unique_ptr<Etat> etat;      // made at the first click on "État…", then kept hidden
    std::unique_ptr<FenetreJournal> journal;  // kept until the next opening once closed
    std::wstring cheminScript;                // the intercepted script, the whole command text
    std::string cheminRetenu;  // where the picker opens: the script, in the list's code page
    bool theForce = false;     // the run carries a script: the banner fights for the top

    // The banner, created hidden the first time it is needed; null when it
    // cannot be created.
    Splash* Banniere();
    // Builds the settings window without showing it; its load sequence runs
    // then. Null when it, or the banner that owns it, cannot be made, or a
    // first run's hooks were refused.
    Config* Reglages();
    // The modeless windows that take dialog keys (Tab, Enter, Esc), the
    // settings window first; null where there is none.
    std::array<HWND, 4> Dialogues() const;

    bool TheForce() const override { return theForce; }
    // Shows the settings window, building it the first time. False when it
    // could not be built.
    bool AfficherReglages() override;
    [[noreturn]] void Fermer() override;
    bool PremierLancement() const override;
    void ArreterTheForce() override;
    void AfficherSelecteur() override;
    void AfficherEtat(bool droits) override;
    void AfficherJournal() override;
};

Programme& LeProgramme();

// The start-up: decides what this start does with its command text, and plays it.
void Demarrage(std::wstring_view texteCommande);

// Serves the windows until the run ends.
[[noreturn]] void BoucleDeMessages();

// Unloads the settings window, the picker and the banner, in that order, then
// ends the process whatever remains, with that exit code.
[[noreturn]] void Fermeture(unsigned code = 0);

}  // namespace veldorin
