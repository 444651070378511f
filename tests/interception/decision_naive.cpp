#include "interception/decision_naive.h"

#include "interception/decision.h"

namespace veldorin {

bool EstListeNaif(const std::vector<std::string>& entrees, std::string_view script,
                  const OutilsChemin& outils) {
    const std::string court = outils.nomCourt(script);
    if (court.empty()) return false;
    const std::string scriptCourt = outils.majuscules(court);
    bool liste = false;
    for (const auto& e : entrees) {
        if (!EntreeValide(e, outils.octetsDeTete)) continue;
        const std::string entreeCourte = outils.nomCourt(e);
        if (!entreeCourte.empty() && outils.majuscules(entreeCourte) == scriptCourt) liste = true;
    }
    return liste;
}

}  // namespace veldorin
