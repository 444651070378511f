#include "system/chemin_local.h"

#include <algorithm>
#include <vector>

#include "system/ascii.h"

namespace veldorin {
namespace {

constexpr bool EstSeparateur(char c) {
    return c == '\\' || c == '/';
}

// Cut at each separator; empty names kept, so that doubled separators show.
std::vector<std::string_view> Composants(std::string_view s) {
    std::vector<std::string_view> noms;
    size_t debut = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || EstSeparateur(s[i])) {
            noms.push_back(s.substr(debut, i - debut));
            debut = i + 1;
        }
    }
    return noms;
}

bool CommencePar(std::string_view s, std::string_view debut) {
    return s.size() >= debut.size() && EgauxAscii(s.substr(0, debut.size()), debut);
}

// Marks that reorder or hide what follows, in UTF-8: LRM and RLM, the
// embeddings and overrides, the isolates, the zero-width blanks and joiners,
// the byte order mark, the Arabic letter mark.
bool MarqueInvisible(std::string_view s, size_t i) {
    const auto o = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    if (i + 2 < s.size() && o(0) == 0xE2 && o(1) == 0x80)
        return (o(2) >= 0x8B && o(2) <= 0x8F) || (o(2) >= 0xAA && o(2) <= 0xAE);
    if (i + 2 < s.size() && o(0) == 0xE2 && o(1) == 0x81) return o(2) >= 0xA6 && o(2) <= 0xA9;
    if (i + 2 < s.size() && o(0) == 0xEF && o(1) == 0xBB) return o(2) == 0xBF;
    if (i + 1 < s.size() && o(0) == 0xD8) return o(1) == 0x9C;
    return false;
}

bool NomRegulier(std::string_view nom) {
    if (nom.empty() || nom == "." || nom == "..") return false;
    if (nom.back() == '.' || nom.back() == ' ') return false;
    for (size_t i = 0; i < nom.size(); ++i) {
        const auto c = static_cast<unsigned char>(nom[i]);
        if (c < 0x20 || c == 0x7F) return false;
        if (std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
        if (MarqueInvisible(nom, i)) return false;
    }
    return true;
}

// As the file system makes them: a '~', at most 8 + 3 ASCII characters.
bool PeutEtreNomCourt(std::string_view nom) {
    if (nom.find('~') == std::string_view::npos) return false;
    for (char c : nom)
        if (static_cast<unsigned char>(c) >= 0x80 || c == ' ') return false;
    const size_t point = nom.find('.');
    if (point == std::string_view::npos) return nom.size() <= 8;
    if (nom.find('.', point + 1) != std::string_view::npos) return false;
    return point >= 1 && point <= 8 && nom.size() - point - 1 <= 3;
}

bool EstLecteur(std::string_view nom) {
    return nom.size() == 2 && MajAscii(nom[0]) >= 'A' && MajAscii(nom[0]) <= 'Z' && nom[1] == ':';
}

}  // namespace

bool EstNomDePeripherique(std::string_view composant) {
    std::string_view base = composant.substr(0, composant.find_first_of(".:"));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    for (std::string_view nom : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (EgauxAscii(base, nom)) return true;
    if (base.size() < 4 ||
        !(EgauxAscii(base.substr(0, 3), "COM") || EgauxAscii(base.substr(0, 3), "LPT")))
        return false;
    const std::string_view numero = base.substr(3);
    if (numero.size() == 1) return numero[0] >= '0' && numero[0] <= '9';
    // Superscript one, two, three: U+00B9, U+00B2, U+00B3.
    return numero == "\xC2\xB9" || numero == "\xC2\xB2" || numero == "\xC2\xB3";
}

GenreChemin ClasserChemin(std::string_view chemin) {
    if (chemin.empty()) return GenreChemin::Incomplet;
    if (chemin.size() >= 2 && EstSeparateur(chemin[0]) && EstSeparateur(chemin[1])) {
        const bool prefixe = chemin.size() >= 3 && (chemin[2] == '?' || chemin[2] == '.') &&
                             (chemin.size() == 3 || EstSeparateur(chemin[3]));
        if (!prefixe) return GenreChemin::Reseau;
        const std::string_view reste = chemin.substr(std::min<size_t>(4, chemin.size()));
        if (CommencePar(reste, "UNC") && (reste.size() == 3 || EstSeparateur(reste[3])))
            return GenreChemin::Reseau;
        return GenreChemin::Peripherique;
    }
    if (CommencePar(chemin, "\\??\\")) return GenreChemin::Peripherique;
    const std::vector<std::string_view> noms = Composants(chemin);
    for (std::string_view nom : noms)
        if (EstNomDePeripherique(nom)) return GenreChemin::Peripherique;
    if (noms.size() < 2 || !EstLecteur(noms[0])) return GenreChemin::Incomplet;
    for (size_t i = 1; i < noms.size(); ++i)
        if (!NomRegulier(noms[i])) return GenreChemin::Irregulier;
    return GenreChemin::Local;
}

bool PeutEtreFormeLongue(std::string_view montre, std::string_view longue) {
    if (ClasserChemin(montre) != GenreChemin::Local || ClasserChemin(longue) != GenreChemin::Local)
        return false;
    const std::vector<std::string_view> m = Composants(montre), l = Composants(longue);
    if (m.size() != l.size()) return false;
    for (size_t i = 0; i < m.size(); ++i)
        if (!EgauxAscii(m[i], l[i]) && !PeutEtreNomCourt(m[i])) return false;
    return true;
}

}  // namespace veldorin
