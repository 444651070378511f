/*
 * Adds the folder rules' rights check to the path questions of OutilsFichierSysteme, in one set
 * built on the first call and shared by later ones.
 */
#include "whitelist/est_liste_win.h"

#include "system/chemins_win.h"
#include "trust/droits_win.h"

namespace veldorin {
namespace {

AvisRegleDossier AvisSysteme(std::wstring_view dossier, std::wstring_view script,
                             std::wstring_view scriptLong) {
    const ResultatRegle r = VerifierRegleDossier(dossier, script, scriptLong);
    // The verdict counts only when the rule covers the script.
    return {r.couvert, r.couvert && r.verdict.Sur(), r.raison};
}

}  // namespace

const OutilsFichier& OutilsListeSysteme() {
    static const OutilsFichier outils = [] {
        OutilsFichier o = OutilsFichierSysteme();
        o.regleDossier = AvisSysteme;
        return o;
    }();
    return outils;
}

}  // namespace veldorin
