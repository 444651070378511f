#include <windows.h>

#include "interception/launch_command.h"
#include "interception/program.h"
#include "interception/startup.h"
#include "system/registry.h"

namespace veldorin {
namespace {

constexpr int kMinimiseAvecFocus = 2;  // SW_SHOWMINIMIZED

[[noreturn]] void LancerEtFinir(const std::string& ligneHote, const std::string& script) {
    Lancement l = CommandeHote(ligneHote, script);
    if (Wow64()) {
        const Lancement natif = VersSysnative(l, SystemRoot());
        if (GetFileAttributesA(natif.application.c_str()) != INVALID_FILE_ATTRIBUTES) l = natif;
    }
    Executer(l.application, l.ligne, kMinimiseAvecFocus);
    Fermeture();
}

}  // namespace

void LireRegistre(const std::string& nomType, const std::string& script) {
    // Only read: the key is usually the machine's, which a user running without
    // administrator rights (UAC included) may read but not write.
    const Cle cle = OuvrirCleLecture(HKEY_CLASSES_ROOT, nomType + "\\Shell\\Open\\Command");
    if (!cle) return;
    const DWORD taille = TailleCommande(cle.get(), "");
    if (taille == 0) LancerEtFinir(LigneHoteFixe(SystemRoot()), script);
    const std::string commande = LireValeur(cle.get(), "", taille);
    if (commande.empty()) return;
    if (const auto ligne = LigneDepuisCommande(commande, SystemRoot())) LancerEtFinir(*ligne, script);
}

}  // namespace veldorin
