// The script picker: drive, folder and file lists showing only scripts; the
// chosen file goes to the settings window's list.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "system/layout.h"

namespace veldorin {

class Config;

class Browse {
public:
    // Builds the picker and runs its opening sequence at `cheminRetenu`'s folder.
    static std::unique_ptr<Browse> Ouvrir(HINSTANCE instance, Config& config, const std::string& cheminRetenu);
    ~Browse();
    HWND Hwnd() const { return hwnd_; }

private:
    explicit Browse(Config& config);
    template <typename T>
    friend LRESULT CALLBACK ProcDeFenetre(HWND, UINT, WPARAM, LPARAM);
    void Attacher(HWND h) { hwnd_ = h; }
    void Detacher();
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);
    void OnCommand(int id, int code);
    void RemplirLecteurs();
    bool ChoisirLecteur(const std::string& lecteur);
    // False, with the system's error left in GetLastError, when the folder
    // cannot be listed.
    bool ChoisirDossier(const std::string& dossier);
    void RemplirFichiers();
    void LecteurChange();
    void Valider();
    void Fermer();
    void ChangerDpi(int dpi, const RECT* suggere);
    void DonnerPolices();
    HWND Element(int id) const { return GetDlgItem(hwnd_, id); }

    Config& config_;
    HWND hwnd_ = nullptr;
    int dpi_ = 96;
    ObjetGdi police_, policeTahoma_;
    Couleurs couleurs_;
    std::string dossier_;                // the folder list's folder, trailing backslash kept
    std::vector<std::string> dossiers_;  // full path of each folder list line
    std::vector<std::string> fichiers_;  // name of each file list line, ANSI
};

}  // namespace veldorin
