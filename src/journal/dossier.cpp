/*
 * Judges the journal folder from facts the caller has read, then words the verdict in French.
 * Nothing here reads the disk, so a verdict holds only for the moment of those facts. Both texts
 * are empty for Absent and Sur alike, so emptiness alone does not tell the two apart.
 */
#include "journal/dossier.h"

namespace veldorin {

EtatDossier JugerDossier(const FaitsDossier& f) {
    if (!f.present) return EtatDossier::Absent;
    // Checked first: through a link, the rest describes another folder.
    if (f.lien) return EtatDossier::Lien;
    if (!f.dossier) return EtatDossier::PasDossier;
    switch (f.proprietaire) {
        case Proprietaire::Systeme:
        case Proprietaire::Administrateurs:
        case Proprietaire::AdministrateurCourant:
            return EtatDossier::Sur;
        // An unread owner is refused like a stranger: a plain folder with Inconnu gives Etranger,
        // never Sur.
        case Proprietaire::Autre:
        case Proprietaire::Inconnu:
            break;
    }
    return EtatDossier::Etranger;
}

std::string RaisonDossier(EtatDossier etat, std::string_view dossier) {
    const std::string d(dossier);
    switch (etat) {
        case EtatDossier::Absent:
        case EtatDossier::Sur:
            return {};
        case EtatDossier::Lien:
            return d + " est une jonction ou un lien : seuls les événements sont enregistrés";
        case EtatDossier::PasDossier:
            return d + " n'est pas un dossier : seuls les événements sont enregistrés";
        // Shares the return after the switch with any value outside the enum, so an unexpected
        // state gets a refusal text, not an empty one.
        case EtatDossier::Etranger:
            break;
    }
    return d +
           " n'appartient ni aux administrateurs ni au système : seuls les événements sont "
           "enregistrés";
}

std::string TexteEtatDossier(EtatDossier etat) {
    switch (etat) {
        case EtatDossier::Absent:
        case EtatDossier::Sur:
            return {};
        case EtatDossier::Lien:
            return "Journal : son dossier est un lien, seuls les événements sont écrits.";
        case EtatDossier::PasDossier:
            return "Journal : son dossier est un fichier, seuls les événements sont écrits.";
        case EtatDossier::Etranger:
            break;
    }
    return "Journal : dossier d'un autre compte, seuls les événements sont écrits.";
}

}  // namespace veldorin
