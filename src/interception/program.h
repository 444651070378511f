// What lives for the whole run, and the program's single way out.
#pragma once

#include <windows.h>

#include <string>

namespace veldorin {

class Splash;

struct Programme {
    HINSTANCE instance = nullptr;
    Splash* splash = nullptr;
    HWND config = nullptr;  // settings window, once built
    HWND browse = nullptr;  // script picker, while open
    std::string cheminRetenu;  // where the picker opens: the intercepted script
};

Programme& LeProgramme();

// Shows the settings window, building it the first time.
void AfficherReglages();

// Unloads the settings window, the picker and the banner, in that order, then
// ends the process whatever remains.
[[noreturn]] void Fermeture();

}  // namespace veldorin
