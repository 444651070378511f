// The journal window: the last events recorded on the machine, newest first,
// and for a blocked script still on disk a way to allow it or to find it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "journal/record.h"
#include "settings/hote_fenetre_journal.h"
#include "system/fenetre_win.h"

namespace veldorin {

class FenetreJournal : public Fenetre<FenetreJournal> {
  public:
    // Reads the journal and shows it, owned by `proprietaire`; Autoriser adds
    // to the host's working list. Null when the window cannot be made.
    static std::unique_ptr<FenetreJournal> Ouvrir(HINSTANCE instance, HWND proprietaire,
                                                  HoteFenetreJournal& hote);
    void Devant();

  private:
    friend class Fenetre<FenetreJournal>;
    explicit FenetreJournal(HoteFenetreJournal& hote);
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

    HoteFenetreJournal& hote_;
    std::vector<Enregistrement> evenements_;  // a row each, in the list's order
    const wchar_t* avisJournal_ = nullptr;
    std::wstring chemin_;                // the selected row's script on disk, "" when not
    std::string entree_;                 // ... as the whitelist would hold it, ANSI
    std::vector<std::string> ajoutees_;  // entries this window put in the list
};

}  // namespace veldorin
