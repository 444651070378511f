// The folder rules' rights as the system holds them: owners and DACLs read at
// every decision (nothing is kept between runs), as the 64-bit system sees
// the paths.
#pragma once

#include <string>
#include <string_view>

#include "trust/droits.h"

namespace veldorin {

// Owner, DACL and reparse attribute of one folder (`dossier`) or file; not
// `lisible` when the system does not give them.
DescriptionObjet LireDescription(const std::wstring& chemin, bool dossier);

// The members of the local Administrators group, and the running account with
// whether its own token is a member of Administrators.
ComptesSurs LireComptesSurs();

// The account's name as the system shows it: "nom" for a group or a
// well-known account, "DOMAINE\nom" for a user; "" when it has none.
std::wstring NomSysteme(std::wstring_view sid);

struct ResultatRegle {
    bool couvert = false;  // the script lies in the rule's folder or below
    Verdict verdict;       // only when covered
    std::wstring raison;   // "règle de dossier refusée : ...", "" when trusted
};

// Whether a folder rule lets the script run: `dossierRegle` is the folder the
// rule names (DossierDeRegle's answer), `script` the script's full path. A
// script outside the folder, or a path either side that the system does not
// resolve to an existing file, is not covered. `scriptLong`: the script's
// long form as the caller already asked the system for it, "" to ask here.
ResultatRegle VerifierRegleDossier(std::wstring_view dossierRegle, std::wstring_view script,
                                   std::wstring_view scriptLong = {});

// The rule's folder alone, as the settings show the rule: "sûr" or "refusé :
// ..." by TexteVerdict with NomSysteme.
Verdict VerifierDossierRegle(std::wstring_view dossierRegle);

}  // namespace veldorin
