#include <windows.h>

#include "interception/startup_win.h"
#include "system/process_win.h"
#include "system/registry_win.h"

namespace veldorin {
namespace {

constexpr int kMinimiseAvecFocus = 2;  // SW_SHOWMINIMIZED

}  // namespace

std::optional<CommandeOuverte> LireRegistre(std::string_view nomRegistre) {
    // Only read: the key is usually the machine's, which a user running without
    // administrator rights (UAC included) may read but not write.
    const Cle cle =
        OuvrirCleLecture(HKEY_CLASSES_ROOT, std::string(nomRegistre) + "\\Shell\\Open\\Command");
    if (!cle) return std::nullopt;
    CommandeOuverte commande;
    const DWORD taille = TailleCommande(cle.get(), "");
    commande.extensible = taille != 0;
    if (commande.extensible) commande.texte = LireValeur(cle.get(), "", taille);
    return commande;
}

bool LancerScript(const Lancement& l) {
    return Executer(l.application, l.ligne, kMinimiseAvecFocus);
}

}  // namespace veldorin
