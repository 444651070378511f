#include "interception/decision.h"

namespace veldorin {
namespace {

// Bytes of the character that starts at `i`: two for a lead byte with a byte
// after it, which the system then reads as one character whatever that byte is.
size_t Largeur(std::string_view s, size_t i, const OctetsDeTete& tetes) {
    return tetes[static_cast<unsigned char>(s[i])] && i + 1 < s.size() ? 2 : 1;
}

}  // namespace

// A NUL cannot be part of a path: the system would cut the text there and
// compare some other file. Control characters and '|' are refused in every
// file name, so an entry holding one names no file: it is not even asked for
// (a damaged list is mostly such entries, each a costly question otherwise).
// A '|' may be the second byte of a double-byte character, which is no '|';
// a control byte never is a valid one, and is refused wherever it stands.
bool EntreeValide(std::string_view e, const OctetsDeTete& tetes) {
    if (e.empty()) return false;
    for (const char c : e)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    for (size_t i = 0; i < e.size();) {
        const size_t n = Largeur(e, i, tetes);
        if (n == 1 && e[i] == '|') return false;
        i += n;
    }
    return true;
}

namespace {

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

std::string_view NomFinal(std::string_view chemin, const OctetsDeTete& octetsDeTete) {
    // Read character by character from the start: a second byte may be '\\'.
    size_t debut = 0, fin = 0;
    for (size_t i = 0; i < chemin.size();) {
        const size_t n = Largeur(chemin, i, octetsDeTete);
        if (n == 1 && (chemin[i] == '\\' || chemin[i] == '/'))
            debut = fin = i + 1;
        else if (n == 2 || (chemin[i] != '.' && chemin[i] != ' '))
            fin = i + n;
        i += n;
    }
    if (fin == debut) {
        // "." and ".." are kept whole so that they are seen as ambiguous.
        const std::string_view brut = chemin.substr(debut);
        if (brut == "." || brut == "..") return brut;
    }
    return chemin.substr(debut, fin - debut);
}

bool EstListe(const std::vector<std::string>& entrees, std::string_view script,
              const OutilsChemin& outils) {
    const std::string court = outils.nomCourt(script);
    if (court.empty()) return false;
    const std::string scriptCourt = outils.majuscules(court);
    const OctetsDeTete& tetes = outils.octetsDeTete;
    const std::string nomCourtScript = outils.majuscules(std::string(NomFinal(court, tetes)));
    const std::string longScript = outils.nomLong(script);
    const std::string nomLongScript =
        longScript.empty() ? std::string()
                           : outils.majuscules(std::string(NomFinal(longScript, tetes)));
    const bool filtrer = !nomLongScript.empty() && !NomAmbigu(nomCourtScript);

    for (const auto& e : entrees) {
        if (!EntreeValide(e, tetes)) continue;
        if (filtrer) {
            const std::string_view nom = NomFinal(e, tetes);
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
