#include "interception/decision.h"

namespace veldorin {
namespace {

// A NUL cannot be part of a path: the system would cut the text there and
// compare some other file. Control characters and '|' are refused in every
// file name, so an entry holding one names no file: it is not even asked for
// (a damaged list is mostly such entries, each a costly question otherwise).
bool EntreeValide(std::string_view e) {
    if (e.empty()) return false;
    for (const char c : e)
        if (static_cast<unsigned char>(c) < 0x20 || c == '|') return false;
    return true;
}

bool MemeFichier(std::string_view entree, const std::string& scriptCourt,
                 const OutilsChemin& outils) {
    const std::string court = outils.nomCourt(entree);
    return !court.empty() && outils.majuscules(court) == scriptCourt;
}

// Names the system could resolve to something other than the component as written.
bool NomAmbigu(std::string_view nom) {
    return nom.empty() || nom == "." || nom == ".." ||
           nom.find_first_of(":*?<>\"") != std::string_view::npos;
}

}  // namespace

std::string_view NomFinal(std::string_view chemin) {
    const size_t sep = chemin.find_last_of("\\/");
    std::string_view nom = sep == std::string_view::npos ? chemin : chemin.substr(sep + 1);
    while (!nom.empty() && (nom.back() == '.' || nom.back() == ' ')) nom.remove_suffix(1);
    if (nom.empty()) {
        // "." and ".." are kept whole so that they are seen as ambiguous.
        std::string_view brut = sep == std::string_view::npos ? chemin : chemin.substr(sep + 1);
        if (brut == "." || brut == "..") return brut;
    }
    return nom;
}

bool EstListeNaif(const std::vector<std::string>& entrees, std::string_view script,
                  const OutilsChemin& outils) {
    const std::string court = outils.nomCourt(script);
    if (court.empty()) return false;
    const std::string scriptCourt = outils.majuscules(court);
    bool liste = false;
    for (const auto& e : entrees)
        if (EntreeValide(e) && MemeFichier(e, scriptCourt, outils)) liste = true;
    return liste;
}

bool EstListe(const std::vector<std::string>& entrees, std::string_view script,
              const OutilsChemin& outils) {
    const std::string court = outils.nomCourt(script);
    if (court.empty()) return false;
    const std::string scriptCourt = outils.majuscules(court);
    const std::string nomCourtScript = outils.majuscules(std::string(NomFinal(court)));
    const std::string longScript = outils.nomLong(script);
    const std::string nomLongScript =
        longScript.empty() ? std::string() : outils.majuscules(std::string(NomFinal(longScript)));
    const bool filtrer = !nomLongScript.empty() && !NomAmbigu(nomCourtScript);

    for (const auto& e : entrees) {
        if (!EntreeValide(e)) continue;
        if (filtrer) {
            const std::string_view nom = NomFinal(e);
            if (!NomAmbigu(nom)) {
                const std::string n = outils.majuscules(std::string(nom));
                if (n != nomCourtScript && n != nomLongScript) continue;
            }
        }
        if (MemeFichier(e, scriptCourt, outils)) return true;
    }
    return false;
}

}  // namespace veldorin
