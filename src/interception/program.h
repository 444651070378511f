// What lives for the whole run, and the program's single way out.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

namespace veldorin {

class Splash;
class Config;
class Browse;

struct Programme {
    Programme();
    ~Programme();
    HINSTANCE instance = nullptr;
    std::unique_ptr<Splash> splash;  // made when first needed: an allowed script never needs it
    std::unique_ptr<Config> config;  // built the first time it is needed
    std::unique_ptr<Browse> browse;  // the picker, kept until the next opening once closed
    std::string cheminScript;        // the intercepted script, the whole command text
    std::string cheminRetenu;        // where the picker opens: the intercepted script
    bool theForce = false;           // the run carries a script: the banner fights for the top
};

Programme& LeProgramme();

// The banner, created hidden the first time it is needed. Ends the program when
// it cannot be created.
Splash& Banniere();

// Shows the settings window, building it (and running its load sequence) the
// first time. False when it could not be built.
bool AfficherReglages();
// Builds the settings window without showing it.
Config* Reglages();

// Opens the script picker for the settings window, or brings it forward.
void AfficherSelecteur();

// Unloads the settings window, the picker and the banner, in that order, then
// ends the process whatever remains.
[[noreturn]] void Fermeture();

}  // namespace veldorin
