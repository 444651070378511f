// The journal window: the last events recorded on the machine, newest first,
// and for a blocked script still on disk a way to allow it or to find it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "journal/record.h"
#include "system/fenetre_win.h"

namespace veldorin {

class Config;

class Journal : public Fenetre<Journal> {
  public:
    // Reads the journal and shows it, owned by the settings window, whose
    // working list Autoriser adds to. Null when the window cannot be made.
    static std::unique_ptr<Journal> Ouvrir(HINSTANCE instance, Config& config);
    void Devant();

  private:
    friend class Fenetre<Journal>;
    explicit Journal(Config& config);
    void OnClic(int id);
    void OnDpi();
    void OnFin();
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);
    void CreerColonnes();
    void Remplir();
    int Selection() const;
    void Selectionner(int rang);
    void Autoriser();
    void OuvrirDossier();
    void Fermer();

    Config& config_;
    std::vector<Enregistrement> evenements_;  // a row each, in the list's order
    const wchar_t* avisJournal_ = nullptr;
    std::wstring chemin_;                // the selected row's script on disk, "" when not
    std::string entree_;                 // ... as the whitelist would hold it, ANSI
    std::vector<std::string> ajoutees_;  // entries this window put in the list
};

}  // namespace veldorin
