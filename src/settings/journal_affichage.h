// What the Journal window shows of the record: the texts of a row, the notice
// under the list, and what the selected row lets the user do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "journal/record.h"

namespace veldorin {

// The four columns, UTF-8.
struct LigneAffichee {
    std::string date;  // local time, as DateAffichee gives it
    std::string evenement;
    std::string script;
    std::string ouvertPar;
};

// The event's label, followed by what the kind carries besides a script (the
// entries of a saved list, the Office level chosen).
LigneAffichee Afficher(const Enregistrement& e);

// The ink of a row that stands out from the others: a script audit mode let
// run that would have been blocked. Nothing for the system's own.
std::optional<std::uint32_t> EncreLigne(const Enregistrement& e);

// The notice when the rows are not the whole story: nothing to show, or a
// file of the journal that exists but could not be read. Null when the rows
// say it all.
const wchar_t* AvisJournal(std::size_t evenements, bool illisible);

// Why nothing is done with the selected row's script: the journal is written
// by anyone, and its paths are looked at only when they name a plain file on
// a fixed drive of this machine, the row's long path the long form of the
// path it shows.
enum class Refus {
    Aucun,
    EnCours,        // being looked at, off the UI thread
    Reseau,         // a share: looking would hand the user's credentials to its host
    PasUnFichier,   // a device, a \\?\ or \\.\ form, a folder
    Incomplet,      // relative: it names nothing in particular
    Irregulier,     // a name Windows would read otherwise than it shows
    DisqueNonFixe,  // removable, optical, unknown drive
    Lien,           // a link, junction or mount point on the way
    Incoherente,    // the long path is not the long form of the path shown
};

// What the row's text alone forbids, before any file is touched. Aucun for a
// row without a script.
Refus RefusDeLigne(const Enregistrement& e);

// What is known of the selected row's script when it is selected.
struct FaitsSelection {
    bool blocage = false;    // a blocked script
    bool surDisque = false;  // still there, a file
    // Its path survives the ANSI code page, which the whitelist file is in.
    bool cheminEcrivable = true;
    bool dejaListe = false;  // the settings window's working list names it already
    bool ajoute = false;     // ... because this window put it there
    ComparaisonEmpreinte empreinte = ComparaisonEmpreinte::Inconnue;
    Refus refus = Refus::Aucun;  // when not Aucun, nothing else counts
    // The working list allows the file's content as it is now (a plain rule
    // or an entry pinned to it).
    bool contenuDejaListe = false;
};

// Each notice null when there is nothing to say.
struct EtatSelection {
    bool autoriser = false;
    // The path pinned to the content the row recorded, which the file still has.
    bool autoriserContenu = false;
    bool ouvrirDossier = false;
    const wchar_t* avisEmpreinte = nullptr;  // the script against its hash when blocked
    const wchar_t* avisListe = nullptr;      // the script and the whitelist
};

// A refused path enables nothing and says why in place of the hash notice.
// A content is only pinned when the file holds the very content the row
// recorded (the journal is anyone's to write, the file is what will run), and
// the list does not allow it already.
// A changed script may still be allowed: the warning lets the user decide, and
// his own script edited since it was blocked is the common case.
EtatSelection DeciderSelection(const FaitsSelection& f);

}  // namespace veldorin
