#include "interception/interrupteurs.h"

#include <vector>

#include "system/ascii.h"
namespace veldorin {
namespace {

constexpr auto Egaux = EgauxAscii;

bool Blanc(char c) {
    return c == ' ' || c == '\t';
}

// The arguments, split at blanks; one between double quotes may hold blanks
// and loses its quotes. Nothing for a text that cannot be split so: a quote
// left open, or one inside an argument. A control character is refused too:
// a CR or LF would split a whitelist line in two.
std::optional<std::vector<std::string>> Arguments(std::string_view s) {
    std::vector<std::string> args;
    size_t i = 0;
    while (true) {
        while (i < s.size() && Blanc(s[i])) ++i;
        if (i == s.size()) return args;
        std::string arg;
        if (s[i] == '"') {
            const size_t fin = s.find('"', i + 1);
            if (fin == std::string_view::npos) return std::nullopt;
            arg = std::string(s.substr(i + 1, fin - i - 1));
            i = fin + 1;
            if (i < s.size() && !Blanc(s[i])) return std::nullopt;
        } else {
            const size_t debut = i;
            while (i < s.size() && !Blanc(s[i])) {
                if (s[i] == '"') return std::nullopt;
                ++i;
            }
            arg = std::string(s.substr(debut, i - debut));
        }
        for (const char c : arg)
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
        args.push_back(std::move(arg));
    }
}

}  // namespace

std::optional<CommandeInterrupteur> LireInterrupteur(std::string_view texte) {
    if (texte.empty() || texte[0] != '/') return std::nullopt;
    size_t fin = 1;
    while (fin < texte.size() && !Blanc(texte[fin])) ++fin;
    const std::string_view mot = texte.substr(1, fin - 1);
    static constexpr std::string_view kMots[] = {"installer", "desinstaller", "verifier",
                                                 "ajouter",   "retirer",      "wsh"};
    bool connu = false;
    for (const std::string_view m : kMots) connu = connu || Egaux(mot, m);
    if (!connu) return std::nullopt;

    CommandeInterrupteur c;
    const auto args = Arguments(texte.substr(fin));
    if (!args) return c;
    const size_t n = args->size();
    if (Egaux(mot, "installer")) {
        if (n == 0) c.quoi = Interrupteur::Installer;
    } else if (Egaux(mot, "desinstaller")) {
        if (n == 0 || (n == 1 && Egaux((*args)[0], "/garder-liste"))) {
            c.quoi = Interrupteur::Desinstaller;
            c.garderListe = n == 1;
        }
    } else if (Egaux(mot, "verifier")) {
        if (n == 0) c.quoi = Interrupteur::Verifier;
    } else if (Egaux(mot, "wsh")) {
        if (n == 1 && Egaux((*args)[0], "activer")) c.quoi = Interrupteur::WshActiver;
        if (n == 1 && Egaux((*args)[0], "desactiver")) c.quoi = Interrupteur::WshDesactiver;
    } else if (n == 1 && !(*args)[0].empty()) {
        c.quoi = Egaux(mot, "ajouter") ? Interrupteur::Ajouter : Interrupteur::Retirer;
        c.chemin = (*args)[0];
    }
    return c;
}

}  // namespace veldorin
