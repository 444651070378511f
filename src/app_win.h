// The application shell: what lives for the whole run, the one place that
// knows both the banner and the settings window, the message loop, and the
// program's single way out.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "interception/splash_host.h"
#include "settings/config_host.h"

namespace veldorin {

class Splash;
class Config;
class Browse;

struct Programme final : HoteSplash, HoteConfig {
    Programme();
    ~Programme();
    HINSTANCE instance = nullptr;
    std::unique_ptr<Splash> splash;  // made when first needed: an allowed script never needs it
    std::unique_ptr<Config> config;  // built the first time it is needed
    std::unique_ptr<Browse> browse;  // the picker, kept until the next opening once closed
    std::wstring cheminScript;       // the intercepted script, the whole command text
    std::string cheminRetenu;        // where the picker opens: the script, in the list's code page
    bool theForce = false;           // the run carries a script: the banner fights for the top

    // The banner, created hidden the first time it is needed. Ends the program
    // when it cannot be created.
    Splash& Banniere();
    // Builds the settings window without showing it; its load sequence runs then.
    Config* Reglages();

    bool TheForce() const override { return theForce; }
    // Shows the settings window, building it the first time. False when it
    // could not be built.
    bool AfficherReglages() override;
    [[noreturn]] void Fermer() override;
    bool PremierLancement() const override;
    void ArreterTheForce() override;
    void AfficherSelecteur() override;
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
