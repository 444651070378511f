// What the Journal window shows of the record: the texts of a row, the notice
// under the list, and what the selected row lets the user do.
#pragma once

#include <cstddef>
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

// The notice when the rows are not the whole story: nothing to show, or a
// file of the journal that exists but could not be read. Null when the rows
// say it all.
const wchar_t* AvisJournal(std::size_t evenements, bool illisible);

// What is known of the selected row's script when it is selected.
struct FaitsSelection {
    bool blocage = false;    // a blocked script
    bool surDisque = false;  // still there, a file
    // Its path survives the ANSI code page, which the whitelist file is in.
    bool cheminEcrivable = true;
    bool dejaListe = false;  // the settings window's working list names it already
    bool ajoute = false;     // ... because this window put it there
    ComparaisonEmpreinte empreinte = ComparaisonEmpreinte::Inconnue;
};

// Each notice null when there is nothing to say.
struct EtatSelection {
    bool autoriser = false;
    bool ouvrirDossier = false;
    const wchar_t* avisEmpreinte = nullptr;  // the script against its hash when blocked
    const wchar_t* avisListe = nullptr;      // the script and the whitelist
};

// A changed script may still be allowed: the warning lets the user decide, and
// his own script edited since it was blocked is the common case.
EtatSelection DeciderSelection(const FaitsSelection& f);

}  // namespace veldorin
