#include "settings/installation.h"

#include <windows.h>

#include <string>

#include "journal/journal_win.h"
#include "texts/texts.h"
#include "whitelist/file.h"

namespace veldorin {
namespace {

void SignalerRefus() {
    MessageBoxW(nullptr, kMessageInstallationImpossible, kTitreInstallationImpossible,
                MB_OK | MB_ICONERROR);
}

void OublierListe() {
    const std::string liste = CheminListeBlanche();
    if (FileExists(liste)) Supprimer(liste);
}

}  // namespace

Reglage InstallerCrochets() {
    // The types already hooked were put back before the message shows.
    const Reglage r = ReglerVerbes("Warn");
    if (r == Reglage::Refuse) {
        SignalerRefus();
        OublierListe();
    } else {
        InstallerEnregistrement();
        EnregistrerCrochets(true);
    }
    return r;
}

Reglage RestaurerEtOublier() {
    const Reglage r = ReglerVerbes("Open");
    if (r == Reglage::Refuse)
        SignalerRefus();
    else {
        EnregistrerCrochets(false);
        RetirerSourceEvenements();
    }
    OublierListe();
    return r;
}

}  // namespace veldorin
