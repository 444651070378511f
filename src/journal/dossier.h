// Whether the journal's folder, as found on the disk, may hold the journal.
// Every user may create a folder (or a junction) under %ProgramData% before
// the installation: one not made by the system or an administrator is never
// written to, nor given rights through a link.
#pragma once

#include <string>
#include <string_view>

namespace veldorin {

// Who owns the folder, as its security descriptor says.
enum class Proprietaire {
    Systeme,          // SYSTEM
    Administrateurs,  // the Administrators group
    // The account this run is, when that account is an administrator: the
    // folder's owner under the "object creator" owner policy.
    AdministrateurCourant,
    Autre,
    Inconnu,  // could not be read
};

struct FaitsDossier {
    bool present = false;
    bool dossier = false;  // a folder, not a file
    bool lien = false;     // a reparse point: junction, symbolic link, mount point
    Proprietaire proprietaire = Proprietaire::Inconnu;
};

enum class EtatDossier {
    Absent,      // to be created, with its rights
    Sur,         // the journal goes there
    Lien,        // a junction or a link in its place: never used, never followed
    PasDossier,  // a file in its place
    Etranger,    // owned by another account: taken over by an installation with rights
};

EtatDossier JugerDossier(const FaitsDossier& faits);

// Why the journal was not written there (the detail of event 3000); "" when
// it may be.
std::string RaisonDossier(EtatDossier etat, std::string_view dossierUtf8);

// The state window's line on it; "" when the journal goes there (or its
// folder is still to be made).
std::string TexteEtatDossier(EtatDossier etat);

}  // namespace veldorin
