// The protection state window: what a double-click on each script type runs
// for this user and why, the script host and Office as they apply, and the
// repair of what the user, or an administrator, may put right.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "protection/etat_protection.h"
#include "settings/elements_fenetres.h"
#include "settings/hote_etat.h"
#include "ui/fenetre_win.h"
#include "ui/travail_fond_win.h"

namespace veldorin {

class Etat : public Fenetre<Etat> {
  public:
    // Built hidden, owned by `proprietaire`, then read and shown. `droits`:
    // the process may repair the machine's part.
    static std::unique_ptr<Etat> Ouvrir(HINSTANCE instance, HWND proprietaire, HoteEtat& hote,
                                        bool droits);
    // Reads the state again and brings the window to the front.
    void Presenter();

  private:
    friend class Fenetre<Etat>;
    Etat(HoteEtat& hote, bool droits);
    void OnClic(int id) override;
    void OnDpi() override;
    void OnFin() override;
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    // The foot (message and buttons) under the rows shown, and the window's
    // height with it: no empty rows without Office.
    void PlacerPied();
    // Gathers everything once and shows it; the message line is left as it is.
    void Relire();
    void RelireRegles();
    void Dire(const std::string& texte);
    void MontrerLigne(int i, const LigneEtat& ligne);
    // The policy's settings and ignored values, as many as there are rows left.
    void AjouterStrategie(std::vector<LigneEtat>& lignes);
    void ToutReparer();
    void FinReparation();
    void Cacher();

    HoteEtat& hote_;
    bool droits_;
    PlanReparation plan_;
    int lignes_ = ids::kEtatNombreLignes;        // the rows shown
    int regles_ = ids::kEtatNombreRegles;        // the folder rules shown
    TravailDeFond<BilanReparation> reparation_;  // off the window's thread
};

}  // namespace veldorin
