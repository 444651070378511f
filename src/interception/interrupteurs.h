// The switches of a silent run, for those who deploy: a command text made of
// a '/' and one word of a fixed list, then its arguments. Read from the text
// alone; playing them is the Windows side's.
// A '/' and a word that can name no script is a switch too, an unknown one:
// a typo must never pass for a script path and start a first run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "system/chemins.h"

namespace veldorin {

enum class Interrupteur {
    Installer,      // /installer [/liste "fichier" [/remplacer-liste]]
    Desinstaller,   // /desinstaller [/garder-liste]
    Verifier,       // /verifier
    Ajouter,        // /ajouter "chemin" [/empreinte]
    Retirer,        // /retirer "chemin"
    WshActiver,     // /wsh activer
    WshDesactiver,  // /wsh desactiver
    Importer,       // /importer "fichier"
    Lister,         // /lister
    Invalide,       // a switch word with a wrong, missing or extra argument
    Inconnu,        // a '/' and a word that is no switch, and that no script path can be
};

struct CommandeInterrupteur {
    Interrupteur quoi = Interrupteur::Invalide;
    bool garderListe = false;     // /desinstaller /garder-liste
    bool remplacerListe = false;  // /installer /liste "fichier" /remplacer-liste
    bool empreinte = false;       // /ajouter "chemin" /empreinte: pinned to the file's content
    // /ajouter, /retirer: the entry; /importer, /installer /liste: the file
    // to read; quotes removed.
    std::string chemin;
};

// Nothing when the text is no switch, and stays a script path as before: it
// does not start with '/', or the word after it (up to a blank or the end) is
// no word of the list (case-blind) and the text can be a script's path. The
// word of an unknown switch holds only letters, '-' and '?' (ASCII or not: an
// accented typo is one too), so no dot and no extension; with more text after
// it, the whole text is no possible script path either (a quote, a ':' or a
// wildcard in it, or no dot in its last component).
std::optional<CommandeInterrupteur> LireInterrupteur(std::string_view texteCommande);

// Why /ajouter refuses an entry that could never match a script, from its
// text alone (that it names an existing folder is the Windows side's to see).
// A folder rule (a full folder path, then "\*") is taken; no other wildcard is.
enum class RefusEntree {
    Aucun,
    Relatif,  // no drive and no \\server\share: it would depend on the current folder
    Dossier,  // ends with a separator, or its last component is "." or ".."
    Joker,    // holds one of * ? < > " |, which the system reads as wildcards
};
RefusEntree RefusAjout(std::string_view entree, const OctetsDeTete& octetsDeTete = {});

// The exit codes of the switches. /verifier ends with the mask of the types
// that are not protected instead (0 when all are), with kBitAudit added when
// the machine's policy sets audit mode.
enum CodeSortie : unsigned {
    kSortieFait = 0,
    kSortieEchec = 1,           // the registry does not hold what was asked, for another reason
    kSortieUsage = 2,           // unknown argument, missing or extra: nothing changed
    kSortieListeIllisible = 3,  // the whitelist is there but could not be read
    kSortieListeEcriture = 4,   // the whitelist could not be created or saved
    kSortieRefus = 5,           // the registry refused: no administrator rights
};
// Above the eight types' bits: a detection rule tells auditing machines apart.
inline constexpr unsigned kBitAudit = 256;

}  // namespace veldorin
