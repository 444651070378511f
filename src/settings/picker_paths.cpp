#include "settings/picker_paths.h"

#include "system/script_types.h"

namespace veldorin {
namespace {

char Min(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Correspond(std::string_view nom, std::string_view motif) {
    // Iterative wildcard match with one backtrack point: linear enough for names.
    size_t n = 0, m = 0, etoile = std::string_view::npos, reprise = 0;
    while (n < nom.size()) {
        if (m < motif.size() && (motif[m] == '?' || Min(motif[m]) == Min(nom[n]))) {
            ++n;
            ++m;
        } else if (m < motif.size() && motif[m] == '*') {
            etoile = m++;
            reprise = n;
        } else if (etoile != std::string_view::npos) {
            m = etoile + 1;
            n = ++reprise;
        } else {
            return false;
        }
    }
    while (m < motif.size() && motif[m] == '*') ++m;
    return m == motif.size();
}

}  // namespace

std::string FiltreScripts() {
    std::string filtre;
    for (const TypeScript& t : TypesScript) {
        if (!filtre.empty()) filtre += ';';
        filtre += t.motif;
    }
    return filtre;
}

bool CorrespondAuFiltre(std::string_view nom, std::string_view filtre) {
    while (true) {
        const size_t fin = filtre.find(';');
        const std::string_view motif = filtre.substr(0, fin);
        if (!motif.empty() && Correspond(nom, motif)) return true;
        if (fin == std::string_view::npos) return false;
        filtre.remove_prefix(fin + 1);
    }
}

size_t DernierSeparateur(std::string_view chemin, const OctetsDeTete& octets) {
    size_t sep = std::string_view::npos;
    for (size_t i = 0; i < chemin.size(); ++i) {
        const auto c = static_cast<unsigned char>(chemin[i]);
        if (c == '\\')
            sep = i;
        else if (octets[c])
            ++i;  // its second byte, whatever it is
    }
    return sep;
}

std::string DossierDe(std::string_view chemin, const OctetsDeTete& octets) {
    const size_t sep = DernierSeparateur(chemin, octets);
    return sep == std::string_view::npos ? std::string() : std::string(chemin.substr(0, sep + 1));
}

std::string LecteurDe(std::string_view chemin) {
    return std::string(chemin.substr(0, 2));
}

std::string Joindre(std::string_view dossier, std::string_view fichier,
                    const OctetsDeTete& octets) {
    std::string chemin(dossier);
    if (chemin.empty() || DernierSeparateur(chemin, octets) != chemin.size() - 1) chemin += '\\';
    chemin += fichier;
    return chemin;
}

std::vector<std::string> ChaineDeDossiers(std::string_view dossier, const OctetsDeTete& octets) {
    std::vector<std::string> chaine;
    for (size_t i = 0; i < dossier.size(); ++i) {
        const auto c = static_cast<unsigned char>(dossier[i]);
        if (c == '\\')
            chaine.emplace_back(dossier.substr(0, i + 1));
        else if (octets[c])
            ++i;
    }
    return chaine;
}

}  // namespace veldorin
