#include "journal/record.h"

#include <algorithm>
#include <charconv>

#include "journal/utf8.h"

namespace veldorin {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kFinDeLigne = "\r\n";

std::string TexteChamp(const Enregistrement& e, Champ champ) {
    switch (champ) {
        case Champ::DateUtc:
            return e.dateUtc;
        case Champ::DateLocale:
            return e.dateLocale;
        case Champ::Identifiant:
            return std::to_string(Decrire(e.evenement).id);
        case Champ::Libelle:
            return std::string(Decrire(e.evenement).libelle);
        case Champ::Utilisateur:
            return e.utilisateur;
        case Champ::Script:
            return e.script;
        case Champ::CheminLong:
            return e.cheminLong;
        case Champ::Taille:
            return e.taille ? std::to_string(*e.taille) : std::string();
        case Champ::Empreinte:
            return e.empreinte;
        case Champ::OuvertPar:
            return e.ouvertPar;
        case Champ::LigneCommande:
            return e.ligneCommande;
        case Champ::Entrees:
            return e.entrees ? std::to_string(*e.entrees) : std::string();
        case Champ::Detail:
            return e.detail;
    }
    return {};
}

// Decimal digits only: no sign, no blank, nothing that overflows T.
template <typename T>
std::optional<T> LireEntier(std::string_view s) {
    if (s.empty()) return std::nullopt;
    for (const char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    T valeur{};
    const auto [fin, erreur] = std::from_chars(s.data(), s.data() + s.size(), valeur);
    if (erreur != std::errc() || fin != s.data() + s.size()) return std::nullopt;
    return valeur;
}

std::string Texte(std::string_view champ) {
    return Utf8Repare(Desechappe(champ));
}

bool EstHexa(std::string_view s) {
    if (s.size() != 64) return false;
    for (const char c : s) {
        const bool chiffre =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!chiffre) return false;
    }
    return true;
}

constexpr std::size_t IndexColonne(Champ champ) {
    for (std::size_t i = 0; i < ColonnesJournal.size(); ++i)
        if (ColonnesJournal[i].champ == champ) return i;
    return ColonnesJournal.size();
}
static_assert(IndexColonne(Champ::Identifiant) < ColonnesJournal.size());

char Minuscule(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string Echappe(std::string_view texte) {
    std::string out;
    out.reserve(texte.size());
    for (const char c : texte) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Desechappe(std::string_view texte) {
    std::string out;
    out.reserve(texte.size());
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (texte[i] != '\\' || i + 1 == texte.size()) {
            out += texte[i];
            continue;
        }
        switch (texte[i + 1]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            default:
                out += '\\';
                continue;  // not an escape: the next byte is read as itself
        }
        ++i;
    }
    return out;
}

std::string EnteteJournal() {
    std::string entete(kBom);
    for (std::size_t i = 0; i < ColonnesJournal.size(); ++i) {
        if (i > 0) entete += '\t';
        entete += ColonnesJournal[i].nom;
    }
    entete += kFinDeLigne;
    return entete;
}

std::string LigneJournal(const Enregistrement& e) {
    std::string ligne;
    for (std::size_t i = 0; i < ColonnesJournal.size(); ++i) {
        if (i > 0) ligne += '\t';
        ligne += Echappe(Utf8Repare(TexteChamp(e, ColonnesJournal[i].champ)));
    }
    ligne += kFinDeLigne;
    return ligne;
}

// Long only by its flat switch, one case a column.
std::optional<Enregistrement> LireLigne(std::string_view ligne) {
    std::array<std::string_view, ColonnesJournal.size()> champs;
    std::size_t n = 0;
    std::size_t debut = 0;
    while (n < champs.size()) {
        const std::size_t tab = ligne.find('\t', debut);
        // Columns past those known (from a later version) are left out.
        champs[n++] = ligne.substr(debut, tab == std::string_view::npos ? tab : tab - debut);
        if (tab == std::string_view::npos) break;
        debut = tab + 1;
    }
    if (n < champs.size()) return std::nullopt;

    const auto id = LireEntier<std::uint32_t>(champs[IndexColonne(Champ::Identifiant)]);
    const DescriptionEvenement* d = id ? EvenementDIdentifiant(*id) : nullptr;
    if (d == nullptr) return std::nullopt;

    Enregistrement e;
    e.evenement = d->evenement;
    for (std::size_t i = 0; i < ColonnesJournal.size(); ++i) {
        const std::string_view c = champs[i];
        switch (ColonnesJournal[i].champ) {
            case Champ::DateUtc:
                e.dateUtc = Texte(c);
                break;
            case Champ::DateLocale:
                e.dateLocale = Texte(c);
                break;
            case Champ::Identifiant:
                break;
            case Champ::Libelle:
                break;  // the table's, not the file's
            case Champ::Utilisateur:
                e.utilisateur = Texte(c);
                break;
            case Champ::Script:
                e.script = Texte(c);
                break;
            case Champ::CheminLong:
                e.cheminLong = Texte(c);
                break;
            case Champ::Taille:
                e.taille = LireEntier<std::uint64_t>(c);
                break;
            case Champ::Empreinte:
                e.empreinte = Texte(c);
                break;
            case Champ::OuvertPar:
                e.ouvertPar = Texte(c);
                break;
            case Champ::LigneCommande:
                e.ligneCommande = Texte(c);
                break;
            case Champ::Entrees:
                e.entrees = LireEntier<std::uint32_t>(c);
                break;
            case Champ::Detail:
                e.detail = Texte(c);
                break;
        }
    }
    return e;
}

std::vector<Enregistrement> DerniersEvenements(std::string_view journal, std::string_view ancien,
                                               std::size_t nombre) {
    std::vector<Enregistrement> evenements;
    for (const std::string_view texte : {journal, ancien}) {
        // fin: just past the LF ending the line under study.
        std::size_t fin = texte.size();
        if (fin > 0 && texte[fin - 1] != '\n') {
            const std::size_t lf = texte.rfind('\n');
            fin = lf == std::string_view::npos ? 0 : lf + 1;
        }
        while (fin > 0 && evenements.size() < nombre) {
            const std::size_t lf = fin >= 2 ? texte.rfind('\n', fin - 2) : std::string_view::npos;
            const std::size_t debut = lf == std::string_view::npos ? 0 : lf + 1;
            std::string_view ligne = texte.substr(debut, fin - 1 - debut);
            if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
            if (auto e = LireLigne(ligne)) evenements.push_back(std::move(*e));
            fin = debut;
        }
    }
    return evenements;
}

Ajout DecideAjout(std::uint64_t tailleActuelle, std::uint64_t tailleLigne) {
    const bool plein =
        tailleLigne > kTailleMaxJournal - std::min(tailleActuelle, kTailleMaxJournal);
    const bool pivoter = plein && tailleActuelle > EnteteJournal().size();
    return {pivoter, pivoter || tailleActuelle == 0};
}

std::vector<std::string> Insertions(const Enregistrement& e) {
    std::vector<std::string> chaines;
    for (const Champ champ : Decrire(e.evenement).insertions) {
        const std::string texte = Utf8Repare(TexteChamp(e, champ));
        chaines.emplace_back(texte.empty() ? std::string_view("?")
                                           : Utf8Tronque(texte, kTailleMaxInsertion));
    }
    return chaines;
}

ComparaisonEmpreinte CompareEmpreinte(std::string_view enregistree, std::string_view actuelle) {
    if (!EstHexa(enregistree) || !EstHexa(actuelle)) return ComparaisonEmpreinte::Inconnue;
    for (std::size_t i = 0; i < enregistree.size(); ++i)
        if (Minuscule(enregistree[i]) != Minuscule(actuelle[i]))
            return ComparaisonEmpreinte::Changee;
    return ComparaisonEmpreinte::Identique;
}

}  // namespace veldorin
