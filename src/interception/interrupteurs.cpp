#include "interception/interrupteurs.h"

#include <vector>

#include "system/ascii.h"
#include "whitelist/est_liste.h"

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

// A word no script's path can be: without a dot it has no extension, and
// without a separator or a drive it is one name. A byte outside ASCII is taken
// as a letter (/désinstaller); a lead byte whose second byte is '\\' makes
// the word a path, as it was.
bool MotSansChemin(std::string_view mot) {
    if (mot.empty()) return false;
    for (const char c : mot) {
        const bool lettre = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                            static_cast<unsigned char>(c) >= 0x80;
        if (!lettre && c != '-' && c != '?') return false;
    }
    return true;
}

// Whether the whole text could still name a script file as the shell gives
// one: no character a file name refuses (a ':' past the drive's), and a dot
// in its last component for the extension.
bool PeutEtreUnScript(std::string_view texte) {
    if (texte.find_first_of("\"*?<>|") != std::string_view::npos) return false;
    const size_t deuxPoints = texte.find(':');
    if (deuxPoints != std::string_view::npos && deuxPoints != 1) return false;
    const size_t sep = texte.find_last_of("\\/");
    return texte.find('.', sep == std::string_view::npos ? 0 : sep + 1) != std::string_view::npos;
}

bool Separateur(char c) {
    return c == '\\' || c == '/';
}

// Where the text after the root starts: past C:\ or past \\server\share (its
// end when nothing follows); 0 when there is no such root. A \\.\ or \\?\ device path is none: the
// shell never names a script so.
size_t FinRacine(std::string_view e) {
    const auto lettre = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (e.size() >= 3 && lettre(e[0]) && e[1] == ':' && Separateur(e[2])) return 3;
    if (e.size() < 2 || !Separateur(e[0]) || !Separateur(e[1])) return 0;
    size_t i = 2;
    while (i < e.size() && !Separateur(e[i])) ++i;
    const std::string_view serveur = e.substr(2, i - 2);
    if (serveur.empty() || serveur == "." || serveur == "?" || i == e.size()) return 0;
    const size_t partage = ++i;
    while (i < e.size() && !Separateur(e[i])) ++i;
    return i == partage ? 0 : i;
}

}  // namespace

RefusEntree RefusAjout(std::string_view e, const OctetsDeTete& tetes) {
    // Character by character: the second byte of a double-byte one may be '\\'
    // or '|' and is neither.
    int jokers = 0;
    bool separateurFinal = false, regleDossier = false;
    size_t debutNom = 0;
    for (size_t i = 0; i < e.size();) {
        const bool simple = !(tetes[static_cast<unsigned char>(e[i])] && i + 1 < e.size());
        const bool joker =
            simple && std::string_view("*?<>\"|").find(e[i]) != std::string_view::npos;
        jokers += joker ? 1 : 0;
        // The one wildcard a folder rule will take: a whole folder, ...\*.
        regleDossier = separateurFinal && joker && e[i] == '*' && i + 1 == e.size();
        separateurFinal = simple && Separateur(e[i]);
        i += simple ? 1 : 2;
        if (separateurFinal) debutNom = i;
    }
    if (jokers > (regleDossier ? 1 : 0)) return RefusEntree::Joker;
    const size_t racine = FinRacine(e);
    if (racine == 0) return RefusEntree::Relatif;
    // The rule's folder may be a drive or a share: it is named by its "\*".
    if (regleDossier) return RefusEntree::Aucun;
    // A drive or a share itself is a folder too.
    if (separateurFinal || racine == e.size()) return RefusEntree::Dossier;
    // The system drops trailing dots and blanks: "x\.. " is a folder too.
    std::string_view nom = e.substr(debutNom);
    while (!nom.empty() && (nom.back() == '.' || nom.back() == ' ')) nom.remove_suffix(1);
    if (nom.empty()) return RefusEntree::Dossier;
    return RefusEntree::Aucun;
}

std::optional<CommandeInterrupteur> LireInterrupteur(std::string_view texte) {
    if (texte.empty() || texte[0] != '/') return std::nullopt;
    size_t fin = 1;
    while (fin < texte.size() && !Blanc(texte[fin])) ++fin;
    const std::string_view mot = texte.substr(1, fin - 1);
    static constexpr std::string_view kMots[] = {"installer", "desinstaller", "verifier", "ajouter",
                                                 "retirer",   "wsh",          "importer", "lister"};
    bool connu = false;
    for (const std::string_view m : kMots) connu = connu || Egaux(mot, m);

    CommandeInterrupteur c;
    if (!connu) {
        if (!MotSansChemin(mot)) return std::nullopt;
        if (fin < texte.size() && PeutEtreUnScript(texte)) return std::nullopt;
        c.quoi = Interrupteur::Inconnu;
        return c;
    }
    const auto args = Arguments(texte.substr(fin));
    if (!args) return c;
    const size_t n = args->size();
    if (Egaux(mot, "installer")) {
        // The package passes its LISTE and REMPLACERLISTE properties so.
        const bool liste = (n == 2 || n == 3) && Egaux((*args)[0], "/liste") && !(*args)[1].empty();
        const bool remplacer = n == 3 && Egaux((*args)[2], "/remplacer-liste");
        if (n == 0 || (liste && (n == 2 || remplacer))) {
            c.quoi = Interrupteur::Installer;
            if (n > 0) c.chemin = (*args)[1];
            c.remplacerListe = remplacer;
        }
    } else if (Egaux(mot, "lister")) {
        if (n == 0) c.quoi = Interrupteur::Lister;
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
    } else if (n >= 1 && !(*args)[0].empty()) {
        const bool ajouter = Egaux(mot, "ajouter");
        const bool empreinte = n == 2 && ajouter && Egaux((*args)[1], "/empreinte");
        if (n == 1 || empreinte) {
            c.quoi = ajouter                  ? Interrupteur::Ajouter
                     : Egaux(mot, "importer") ? Interrupteur::Importer
                                              : Interrupteur::Retirer;
            c.chemin = (*args)[0];
            c.empreinte = empreinte;
        }
    }
    return c;
}

}  // namespace veldorin
