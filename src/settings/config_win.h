// The settings window: whitelist editing, uninstall, the script host switch and
// the Office macro levels. Built once per run; closing it ends the program.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "policy/policy.h"
#include "protection/etat_protection.h"
#include "settings/hote_browse.h"
#include "settings/hote_etat.h"
#include "settings/hote_fenetre_journal.h"
#include "ui/fenetre_win.h"
#include "ui/travail_fond_win.h"
#include "whitelist/format.h"
#include "wsh/etat_wsh.h"

namespace veldorin {

struct AffichageNiveau;
struct AffichageWsh;
class HoteConfig;

// The picker, the state and the journal windows hand their results to it
// through their hosts; it owns none of them.
class Config : public Fenetre<Config>,
               public HoteBrowse,
               public HoteEtat,
               public HoteFenetreJournal {
  public:
    // Builds the window and runs its load sequence. Null when the window
    // cannot be created, or when a first run's hooks were refused: ending the
    // run is then the caller's.
    static std::unique_ptr<Config> Construire(HINSTANCE instance, HWND proprietaire,
                                              HoteConfig& hote);
    ~Config();

    void Afficher();
    void SetSpeech(const std::wstring& texte);
    // Appends an entry (ANSI bytes, as in the file) to the list.
    void AjouterEntree(const std::string& entree) override;
    bool Nomme(const std::string& script) const override;
    bool Autoriser(const std::string& script) override;
    bool NommeContenu(const std::string& script, const std::string& empreinte) const override;
    bool AutoriserContenu(const std::string& script, const std::string& empreinte) override;
    // A message for the whitelist's list box, past its subclasses.
    LRESULT AListe(UINT msg, WPARAM wp, LPARAM lp);
    // The protection summary line, read again (after a repair).
    void RafraichirResume() override;

  private:
    // The summary read on its worker, heard of by `fenetre` (null: not made yet).
    bool LancerResume(HWND fenetre);
    friend class Fenetre<Config>;
    explicit Config(HoteConfig& hote);
    static LRESULT CALLBACK ProcListe(HWND, UINT, WPARAM, LPARAM);
    static std::wstring TexteEntree(const std::string& entree);
    void OnClic(int id) override;
    void OnNotification(int id, int code) override;
    void OnDpi() override;
    bool OnDessin(const DRAWITEMSTRUCT& d) override;
    void OnFin() override;
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    // False when a first run's hooks were refused.
    bool Charger();
    void Reduire();
    void MontrerStrategie();
    size_t NombreStrategie() const;
    // Shows a local entry, kept byte for byte for the save.
    void HauteurLignes();
    void CreerInfobulles();
    void TexteSelection();
    void Retirer();
    void Sauver();
    void VersionOffice();
    void AfficherNiveaux();
    void AfficherEtatWSH();
    void ClicOffice(int id);
    void ClicWSH();
    void FinWSH();
    void ClicInternet();
    void FinInternet();
    void AfficherBlocageInternet();
    void DonnerInfobulleNiveau(int id, const std::string& texte);
    void Relancer();
    void PlacerBande();
    void MontrerResume();
    void AppliquerNiveau(int id, const std::optional<AffichageNiveau>& niveau);
    void MontrerEtatWSH(const AffichageWsh& etat);

    HoteConfig* hote_ = nullptr;
    const Strategie& strategie_;  // read once per run
    HWND infobulle_ = nullptr;
    WNDPROC procListe_ = nullptr;
    void Ajouter(EntreeListe entree);

    // The list's local entries, byte for byte, after the policy's.
    std::vector<EntreeListe> entrees_;
    std::vector<EntreeListe> chargees_;  // as the file gave them: what is saved
    // The list was there but could not be read: saving would lose it.
    bool listeIllisible_ = false;
    bool droits_ = false;  // the rights probe's answer
    bool raccourcie_ = false;
    std::string numVersion_;
    EtatWshUtilisateur wsh_;  // as last shown: what a click on MODIFIER changes
    // What a click on the internet label sets for the five: nothing when a
    // policy imposes it or the label is hidden.
    std::optional<bool> blocageVoulu_;
    // reg.exe's work, off the window's thread.
    TravailDeFond<bool> wshFond_;
    TravailDeFond<bool> internetFond_;
    // The summary line, read off the window's thread.
    TravailDeFond<Resume> resumeFond_;
    bool resumeARelire_ = false;
    bool resumeAvance_ = false;  // begun with the window, for its first showing
    // The imposed levels' tips, for the tooltips made after the first paint.
    std::array<std::string, 5> textesNiveaux_;
};

}  // namespace veldorin
