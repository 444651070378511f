// The journal window: the last events recorded on the machine, newest first,
// and for a blocked script still on disk a way to allow it or to find it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "journal/record.h"
#include "settings/hote_fenetre_journal.h"
#include "settings/journal_affichage.h"
#include "ui/fenetre_win.h"

namespace veldorin {

struct Examens;
struct Examen;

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
    void OnClic(int id) override;
    void OnDpi() override;
    void OnFin() override;
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void CreerColonnes();
    LRESULT Dessiner(NMLVCUSTOMDRAW& d) const;
    void Remplir();
    int Selection() const;
    // What a click on a button waits for: the row looked at again.
    enum class Action { Aucune, Autoriser, AutoriserContenu, OuvrirDossier };
    void Selectionner(int rang, Action action = Action::Aucune);
    void Examine(const Examen& x);
    void Exposer();
    void Autoriser();
    void OuvrirDossier();
    void Fermer();

    HoteFenetreJournal& hote_;
    std::vector<Enregistrement> evenements_;  // a row each, in the list's order
    const wchar_t* avisJournal_ = nullptr;
    // Shared with the threads that look at the rows' files, which the window
    // never waits for: a result for another selection than the last is dropped.
    std::shared_ptr<Examens> examens_;
    int rang_ = -1;  // the row being looked at or last looked at
    Action action_ = Action::Aucune;
    FaitsSelection faits_;
    std::wstring longue_;                // the selected row's script, long form, when it is a file
    std::wstring chemin_;                // ... as shown, when Ouvrir le dossier may show it
    std::string entree_;                 // ... as the whitelist would hold it, ANSI, when allowed
    std::string entreeContenu_;          // ... the same, when its content may be pinned
    std::string empreinte_;              // the file's content's SHA-256 as just read, hex
    std::vector<std::string> ajoutees_;  // entries this window put in the list
};

}  // namespace veldorin
