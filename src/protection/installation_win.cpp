#include "protection/installation.h"

#include <windows.h>

#include <string>

#include "journal/journal_win.h"
#include "policy/policy_win.h"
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

Reglage InstallerProtection() {
    // The types already hooked were put back when it is refused. The policy
    // may ask for the Open verbs too, which programs ask for by name.
    const Reglage r =
        ReglerVerbes("Warn", RacineCrochets::Machine, ProtegeOuvrir(StrategieMachine()));
    if (r == Reglage::Fait) {
        // Without the source or the folder the hooks still hold: the record
        // then says why the journal was not written.
        InstallerEnregistrement();
        EnregistrerCrochets(true);
    }
    return r;
}

Reglage RetirerProtection() {
    const Reglage r = ReglerVerbes("Open", RacineCrochets::Machine);
    if (r == Reglage::Fait) {
        // Recorded while the source still gives its texts.
        EnregistrerCrochets(false);
        RetirerSourceEvenements();
    }
    return r;
}

Reglage InstallerCrochets() {
    const Reglage r = InstallerProtection();
    if (r == Reglage::Refuse) {
        SignalerRefus();
        OublierListe();
    }
    return r;
}

Reglage RestaurerEtOublier() {
    const Reglage r = RetirerProtection();
    if (r == Reglage::Refuse) SignalerRefus();
    OublierListe();
    return r;
}

}  // namespace veldorin
