// The script picker: drive, folder and file lists showing only scripts; the
// chosen file goes to the settings window's list.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "settings/hote_browse.h"
#include "ui/fenetre_win.h"

namespace veldorin {

class Browse : public Fenetre<Browse> {
  public:
    // Builds the picker, owned by `proprietaire`, and runs its opening
    // sequence at `cheminRetenu`'s folder; the chosen file goes to the host.
    static std::unique_ptr<Browse> Ouvrir(HINSTANCE instance, HWND proprietaire, HoteBrowse& hote,
                                          const std::string& cheminRetenu);

  private:
    friend class Fenetre<Browse>;
    explicit Browse(HoteBrowse& hote);
    void OnClic(int id) override;
    void OnNotification(int id, int code) override;
    void OnDpi() override;
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void Ouverture(const std::string& cheminRetenu);
    void RemplirLecteurs();
    bool ChoisirLecteur(const std::string& lecteur);
    // False, with the system's error left in GetLastError, when the folder
    // cannot be listed.
    bool ChoisirDossier(const std::string& dossier);
    void RemplirFichiers();
    void LecteurChange();
    void Valider();
    void AutoriserDossier();
    void Fermer();

    HoteBrowse& hote_;
    Police policeTahoma_;
    std::string dossier_;                // the folder list's folder, trailing backslash kept
    std::vector<std::string> dossiers_;  // full path of each folder list line, ANSI
    std::vector<std::string> fichiers_;  // name of each file list line, ANSI
};

}  // namespace veldorin
