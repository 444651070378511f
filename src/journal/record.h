// The journal file: one UTF-8 line an event, tab-separated columns under a
// header line, CR LF ends; read back newest first for the Journal window.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "journal/events.h"
#include "journal/utf8.h"

namespace veldorin {

// A field that does not apply to the kind stays empty.
struct Enregistrement {
    Evenement evenement = Evenement::BloqueNonListe;
    TexteUtf8 dateUtc;      // ISO 8601, see dates.h
    TexteUtf8 dateLocale;   // ISO 8601 with the offset
    TexteUtf8 utilisateur;  // DOMAINE\nom
    TexteUtf8 script;       // the path as given on the command line
    TexteUtf8 cheminLong;
    std::optional<std::uint64_t> taille;   // bytes
    TexteUtf8 empreinte;                   // SHA-256 in hex; empty over 64 MiB or when unreadable
    TexteUtf8 ouvertPar;                   // image path of the program that opened the script
    TexteUtf8 ligneCommande;               // the host's command line, for a launch
    std::optional<std::uint32_t> entrees;  // entries of a saved whitelist
    TexteUtf8 detail;                      // the Office label's text; why the record failed

    bool operator==(const Enregistrement&) const = default;
};

// Where a column's value is: a text or a number of the record, or the ID or
// the label of its kind in the table of events (never read back: the ID gives
// the kind).
using PlaceChamp =
    std::variant<TexteUtf8 Enregistrement::*, std::optional<std::uint64_t> Enregistrement::*,
                 std::optional<std::uint32_t> Enregistrement::*,
                 std::uint16_t DescriptionEvenement::*, std::string_view DescriptionEvenement::*>;

struct Colonne {
    Champ champ;
    std::string_view nom;
    PlaceChamp place;
};

// In file order; the writer, the reader and the event log's inserts all go
// by it. New columns go at the end: the reader ignores columns past those it
// knows.
inline constexpr std::array<Colonne, 13> ColonnesJournal{{
    {Champ::DateUtc, "date UTC", &Enregistrement::dateUtc},
    {Champ::DateLocale, "date locale", &Enregistrement::dateLocale},
    {Champ::Identifiant, "ID", &DescriptionEvenement::id},
    {Champ::Libelle, "événement", &DescriptionEvenement::libelle},
    {Champ::Utilisateur, "utilisateur", &Enregistrement::utilisateur},
    {Champ::Script, "script", &Enregistrement::script},
    {Champ::CheminLong, "chemin long", &Enregistrement::cheminLong},
    {Champ::Taille, "taille", &Enregistrement::taille},
    {Champ::Empreinte, "SHA-256", &Enregistrement::empreinte},
    {Champ::OuvertPar, "ouvert par", &Enregistrement::ouvertPar},
    {Champ::LigneCommande, "ligne de commande", &Enregistrement::ligneCommande},
    {Champ::Entrees, "entrées", &Enregistrement::entrees},
    {Champ::Detail, "détail", &Enregistrement::detail},
}};

// Each kind of field is one column: the inserts find theirs.
constexpr bool UneColonneParChamp() {
    for (int c = 0; c <= static_cast<int>(Champ::Detail); ++c) {
        int n = 0;
        for (const Colonne& colonne : ColonnesJournal) n += colonne.champ == static_cast<Champ>(c);
        if (n != 1) return false;
    }
    return true;
}
static_assert(UneColonneParChamp());

// Backslash, tab, CR and LF as \\ \t \r \n; any other byte as it is.
std::string Echappe(std::string_view texte);
// The reverse; a backslash before any other byte, or at the end, stays.
std::string Desechappe(std::string_view texte);

// Starts every journal file: a UTF-8 byte order mark (without it Notepad and
// spreadsheets of older Windows read the accents as ANSI), the column names, CR LF.
std::string EnteteJournal();

// The line of one event, CR LF included. Ill-formed UTF-8 is replaced.
std::string LigneJournal(const Enregistrement& e);

// One line without its line end. Nothing for the header, a line with fewer
// columns than ColonnesJournal (cut short: its paths cannot be trusted) or an
// ID no kind has. Fields come back as well-formed UTF-8.
std::optional<Enregistrement> LireLigne(std::string_view ligne);

inline constexpr std::size_t kEvenementsAffiches = 200;

// The last events of journal.txt, then of journal.1.txt, newest (last written)
// first, at most `nombre`; lines that do not read are skipped. A last line
// without its line end may still be being written and is left out.
std::vector<Enregistrement> DerniersEvenements(std::string_view journal, std::string_view ancien,
                                               std::size_t nombre = kEvenementsAffiches);

// Past this size journal.txt becomes journal.1.txt (replacing it) and a new
// journal.txt begins.
inline constexpr std::uint64_t kTailleMaxJournal = 1024 * 1024;
// A run that may not rename the journal (a standard user: only administrators
// delete in its folder) appends past the limit up to this size, then only
// reports to the event log until an administrator's run rotates it.
inline constexpr std::uint64_t kTailleMaxSansPivot = 2 * kTailleMaxJournal;
inline constexpr std::string_view kNomJournal = "journal.txt";
inline constexpr std::string_view kNomAncienJournal = "journal.1.txt";

struct Ajout {
    bool pivoter;  // rename journal.txt to journal.1.txt first
    bool entete;   // write EnteteJournal() before the line, in the same write
};

// For a line of tailleLigne bytes added to a journal of tailleActuelle bytes (0
// when there is none): rotate when the line would take the file past the limit,
// unless the file holds no more than a header (a line longer than the limit
// then goes into a file of its own).
Ajout DecideAjout(std::uint64_t tailleActuelle, std::uint64_t tailleLigne);

// Event log insertion strings of the event, in the order of its message's
// %1..%n: "?" for what is not known, each cut to what ReportEventW takes.
std::vector<std::string> Insertions(const Enregistrement& e);
inline constexpr std::size_t kTailleMaxInsertion = 31839;

enum class ComparaisonEmpreinte {
    Inconnue,  // no hash then or now, or not a SHA-256
    Identique,
    Changee,
};

ComparaisonEmpreinte CompareEmpreinte(std::string_view enregistree, std::string_view actuelle);

}  // namespace veldorin
