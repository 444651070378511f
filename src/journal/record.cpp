/*
 * Turns an event's record into a line of the journal and back, working on strings alone: it opens
 * no file. The writer, the reader and the event log's inserts go by the one table ColonnesJournal,
 * whose member pointers tell where each value lives. Writing takes a column's text, repairs its
 * UTF-8, then escapes it; reading splits at the tabs, unescapes, then repairs. DerniersEvenements
 * walks the text backwards over that reader, and DecideAjout settles rotation and header from
 * sizes alone.
 */
#include "journal/record.h"

#include <algorithm>
#include <charconv>

#include "journal/utf8.h"

namespace veldorin {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kFinDeLigne = "\r\n";

// Decimal digits only: no sign, no blank, nothing that overflows T.
template <typename T>
std::optional<T> LireEntier(std::string_view s) {
    if (s.empty()) return std::nullopt;
    // Checked before the conversion because from_chars would stop at the first other byte and
    // still succeed on what came before it.
    for (const char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    T valeur{};
    const auto [fin, erreur] = std::from_chars(s.data(), s.data() + s.size(), valeur);
    // A value too large is refused, not wrapped: "4294967296" read as 32 bits gives nothing.
    if (erreur != std::errc() || fin != s.data() + s.size()) return std::nullopt;
    return valeur;
}

TexteUtf8 Texte(std::string_view champ) {
    return Utf8Repare(Desechappe(champ));
}

// Exactly 64 hex digits, the length of a SHA-256, in either case; an empty hash fails here.
bool EstHexa(std::string_view s) {
    if (s.size() != 64) return false;
    for (const char c : s) {
        const bool chiffre =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!chiffre) return false;
    }
    return true;
}

// Gives the table's size, an index past its end, for a field with no column. Callers index without
// a check, relying on the static assertions to rule that out at compile time.
constexpr std::size_t IndexColonne(Champ champ) {
    for (std::size_t i = 0; i < ColonnesJournal.size(); ++i)
        if (ColonnesJournal[i].champ == champ) return i;
    return ColonnesJournal.size();
}
static_assert(IndexColonne(Champ::Identifiant) < ColonnesJournal.size());

// Merges several lambdas into one overload set, so that std::visit picks the one matching the kind
// of member pointer.
template <typename... F>
struct Selon : F... {
    using F::operator()...;
};
// Spelt out for the compilers that do not deduce an aggregate's arguments.
template <typename... F>
Selon(F...) -> Selon<F...>;

// The column's text as the record gives it, before it is escaped.
std::string TexteColonne(const Enregistrement& e, const Colonne& colonne) {
    // A missing number becomes an empty column while a zero is written "0", so an empty file's
    // size stays distinct from an unknown one.
    return std::visit(
        Selon{[&](TexteUtf8 Enregistrement::*texte) -> std::string { return e.*texte; },
              [&]<typename T>(std::optional<T> Enregistrement::*nombre) {
                  return e.*nombre ? std::to_string(*(e.*nombre)) : std::string();
              },
              [&](std::uint16_t DescriptionEvenement::*id) {
                  return std::to_string(Decrire(e.evenement).*id);
              },
              [&](std::string_view DescriptionEvenement::*texte) {
                  return std::string(Decrire(e.evenement).*texte);
              }},
        colonne.place);
}

std::string TexteChamp(const Enregistrement& e, Champ champ) {
    return TexteColonne(e, ColonnesJournal[IndexColonne(champ)]);
}

// Puts the column's field, as the file has it, into the record.
void LireColonne(Enregistrement& e, const Colonne& colonne, std::string_view champ) {
    // Overload resolution takes the most specific lambda, so the last one gets only the pointers
    // into DescriptionEvenement. A number that does not read leaves its field empty without
    // rejecting the line.
    std::visit(Selon{[&](TexteUtf8 Enregistrement::*texte) { e.*texte = Texte(champ); },
                     [&]<typename T>(std::optional<T> Enregistrement::*nombre) {
                         e.*nombre = LireEntier<T>(champ);
                     },
                     [](auto) {}},  // the kind's, given by the ID
               colonne.place);
}

char Minuscule(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

// Works byte by byte, which UTF-8 allows: the bytes of a multi-byte character are all 0x80 or
// above and cannot match a case here. Doubling the backslash keeps the "\t" of C:\temp from being
// read back as a tab.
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
        // Steps over the escape's second byte, so that a doubled backslash followed by t gives a
        // backslash and a t, not a tab.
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
        // Once escaped, a field holds no raw tab or line end. Thirteen columns therefore always
        // give twelve tabs and one LF, which LireLigne and DerniersEvenements count on to split
        // the text.
        ligne += Echappe(Utf8Repare(TexteColonne(e, ColonnesJournal[i])));
    }
    ligne += kFinDeLigne;
    return ligne;
}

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

    // The header line drops out here: its column holds a name, not digits.
    const auto id = LireEntier<std::uint32_t>(champs[IndexColonne(Champ::Identifiant)]);
    const DescriptionEvenement* d = id ? EvenementDIdentifiant(*id) : nullptr;
    if (d == nullptr) return std::nullopt;

    Enregistrement e;
    e.evenement = d->evenement;
    for (std::size_t i = 0; i < ColonnesJournal.size(); ++i)
        LireColonne(e, ColonnesJournal[i], champs[i]);
    return e;
}

std::vector<Enregistrement> DerniersEvenements(std::string_view journal, std::string_view ancien,
                                               std::size_t nombre) {
    std::vector<Enregistrement> evenements;
    // The current journal comes first, being the newer; the older text is read only for what is
    // still wanted.
    for (const std::string_view texte : {journal, ancien}) {
        // fin: just past the LF ending the line under study.
        std::size_t fin = texte.size();
        if (fin > 0 && texte[fin - 1] != '\n') {
            const std::size_t lf = texte.rfind('\n');
            fin = lf == std::string_view::npos ? 0 : lf + 1;
        }
        while (fin > 0 && evenements.size() < nombre) {
            // The search starts before the line's own LF, at fin - 1; the guard keeps fin - 2 from
            // wrapping when fin is 1. With "a", CR LF, "b", CR LF, fin is 6, the LF found is at 2
            // and the line starts at 3; the next turn has fin at 3 and finds none, so it starts at
            // 0.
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

// The min keeps the unsigned subtraction from wrapping once the file is past the limit; no room is
// then left. At 1048500 bytes, a line of 76 still fits and one of 77 rotates.
Ajout DecideAjout(std::uint64_t tailleActuelle, std::uint64_t tailleLigne) {
    const bool plein =
        tailleLigne > kTailleMaxJournal - std::min(tailleActuelle, kTailleMaxJournal);
    const bool pivoter = plein && tailleActuelle > EnteteJournal().size();
    // A header is due whenever the line goes into an empty file, whether just rotated or new.
    return {pivoter, pivoter || tailleActuelle == 0};
}

std::vector<std::string> Insertions(const Enregistrement& e) {
    std::vector<std::string> chaines;
    for (const Champ champ : Decrire(e.evenement).insertions) {
        // Repaired before it is cut, since Utf8Tronque finds character boundaries only in
        // well-formed text.
        const std::string texte = Utf8Repare(TexteChamp(e, champ));
        chaines.emplace_back(texte.empty() ? std::string_view("?")
                                           : Utf8Tronque(texte, kTailleMaxInsertion));
    }
    return chaines;
}

// A hash that is missing or malformed on either side is never reported as a change. Case is
// ignored.
ComparaisonEmpreinte CompareEmpreinte(std::string_view enregistree, std::string_view actuelle) {
    if (!EstHexa(enregistree) || !EstHexa(actuelle)) return ComparaisonEmpreinte::Inconnue;
    for (std::size_t i = 0; i < enregistree.size(); ++i)
        if (Minuscule(enregistree[i]) != Minuscule(actuelle[i]))
            return ComparaisonEmpreinte::Changee;
    return ComparaisonEmpreinte::Identique;
}

}  // namespace veldorin
