/*
 * Decides whether a script is listed by asking for the short form of each valid entry, with no
 * shortcut by name. Equal upper-cased short forms only make an entry a candidate; equal file
 * identities decide.
 */
#include "whitelist/est_liste_naif.h"

#include "whitelist/est_liste.h"

namespace veldorin {

bool EstListeNaif(const std::vector<std::wstring>& entrees, std::wstring_view script,
                  const OutilsFichier& outils) {
    if (!EntreeValide(script)) return false;
    const std::wstring court = outils.nomCourt(script);
    if (court.empty()) return false;
    const std::wstring scriptCourt = outils.majuscules(court);
    const auto identite = outils.identite(script);
    bool liste = false;
    for (const auto& e : entrees) {
        if (!EntreeValide(e)) continue;
        const std::wstring entreeCourte = outils.nomCourt(e);
        if (entreeCourte.empty() || outils.majuscules(entreeCourte) != scriptCourt) continue;
        const auto autre = outils.identite(e);
        // Reading an empty optional is undefined, so both are tested first.
        if (identite && autre && *identite == *autre) liste = true;
    }
    return liste;
}

}  // namespace veldorin
