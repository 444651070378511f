// The switches of a silent run, for those who deploy: a command text made of
// a '/' and one word of a fixed list, then its arguments. Read from the text
// alone; playing them is the Windows side's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veldorin {

enum class Interrupteur {
    Installer,      // /installer
    Desinstaller,   // /desinstaller [/garder-liste]
    Verifier,       // /verifier
    Ajouter,        // /ajouter "chemin"
    Retirer,        // /retirer "chemin"
    WshActiver,     // /wsh activer
    WshDesactiver,  // /wsh desactiver
    Invalide,       // a switch word with a wrong, missing or extra argument
};

struct CommandeInterrupteur {
    Interrupteur quoi = Interrupteur::Invalide;
    bool garderListe = false;  // /desinstaller /garder-liste
    std::string chemin;        // /ajouter, /retirer: the entry, quotes removed
};

// Nothing when the text is no switch: it does not start with '/' followed by a
// word of the list (case-blind) and a blank or its end. Such a text stays a
// script path, as before.
std::optional<CommandeInterrupteur> LireInterrupteur(std::string_view texteCommande);

// The exit codes of the switches. /verifier ends with the mask of the types
// that are not protected instead (0 when all are).
enum CodeSortie : unsigned {
    kSortieFait = 0,
    kSortieEchec = 1,           // the registry does not hold what was asked, for another reason
    kSortieUsage = 2,           // unknown argument, missing or extra: nothing changed
    kSortieListeIllisible = 3,  // the whitelist is there but could not be read
    kSortieListeEcriture = 4,   // the whitelist could not be created or saved
    kSortieRefus = 5,           // the registry refused: no administrator rights
};

}  // namespace veldorin
