#include "interception/launch_command.h"

namespace veldorin {
namespace {

char MinAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// End of the first ".exe" that closes a word, or npos.
size_t FinExe(std::string_view s) {
    for (size_t i = 0; i + 4 <= s.size(); ++i) {
        if (s[i] == '.' && MinAscii(s[i + 1]) == 'e' && MinAscii(s[i + 2]) == 'x' &&
            MinAscii(s[i + 3]) == 'e' && (i + 4 == s.size() || s[i + 4] == ' ' || s[i + 4] == '\t'))
            return i + 4;
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<std::string> LigneDepuisCommande(std::string_view commande,
                                               std::string_view systemRoot) {
    if (commande.size() < 2) return std::nullopt;
    const size_t p = commande.find('\\', 1);
    if (p == std::string_view::npos) return std::nullopt;
    std::string ligne(systemRoot);
    ligne += commande.substr(p);
    const size_t q = ligne.find('"', 1);
    if (q == std::string::npos) return std::nullopt;
    ligne.resize(q);
    ligne += ' ';
    return ligne;
}

std::string LigneHoteFixe(std::string_view systemRoot) {
    std::string ligne(systemRoot);
    ligne += "\\System32\\WScript.exe ";
    return ligne;
}

Lancement CommandeHote(std::string_view ligneHote, std::string_view script) {
    size_t fin = FinExe(ligneHote);
    if (fin == std::string_view::npos) {
        fin = ligneHote.size();
        while (fin > 0 && (ligneHote[fin - 1] == ' ' || ligneHote[fin - 1] == '\t')) --fin;
    }
    Lancement l;
    l.application = std::string(ligneHote.substr(0, fin));
    l.ligne = '"' + l.application + '"';
    l.ligne += ligneHote.substr(fin);
    l.ligne += '"';
    l.ligne += script;
    l.ligne += '"';
    return l;
}

Lancement VersSysnative(const Lancement& l, std::string_view systemRoot) {
    const std::string systeme = std::string(systemRoot) + "\\System32\\";
    if (l.application.size() <= systeme.size()) return l;
    for (size_t i = 0; i < systeme.size(); ++i)
        if (MinAscii(l.application[i]) != MinAscii(systeme[i])) return l;
    Lancement r;
    r.application =
        std::string(systemRoot) + "\\Sysnative\\" + l.application.substr(systeme.size());
    // The line starts with the quoted program.
    r.ligne = '"' + r.application + '"' + l.ligne.substr(l.application.size() + 2);
    return r;
}

}  // namespace veldorin
