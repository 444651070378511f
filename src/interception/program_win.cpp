#include "interception/program.h"

#include "interception/splash.h"

namespace veldorin {

Programme& LeProgramme() {
    static Programme programme;
    return programme;
}

void AfficherReglages() {}

void Fermeture() {
    Programme& p = LeProgramme();
    // A window already gone makes DestroyWindow fail; that is fine here.
    if (p.config != nullptr) DestroyWindow(p.config);
    if (p.browse != nullptr) DestroyWindow(p.browse);
    if (p.splash != nullptr) DestroyWindow(p.splash->Hwnd());
    ExitProcess(0);
}

}  // namespace veldorin
