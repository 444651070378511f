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

std::string DossierDe(std::string_view chemin) {
    const size_t sep = chemin.find_last_of('\\');
    return sep == std::string_view::npos ? std::string() : std::string(chemin.substr(0, sep + 1));
}

std::string LecteurDe(std::string_view chemin) {
    return std::string(chemin.substr(0, 2));
}

std::string Joindre(std::string_view dossier, std::string_view fichier) {
    std::string chemin(dossier);
    if (chemin.empty() || chemin.back() != '\\') chemin += '\\';
    chemin += fichier;
    return chemin;
}

}  // namespace veldorin
