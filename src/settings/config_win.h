// The settings window: whitelist editing, uninstall, the script host switch and
// the Office macro levels. Built once per run; closing it ends the program.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "system/layout.h"

namespace veldorin {

struct AffichageNiveau;
struct AffichageWsh;

class Config {
public:
    // Builds the window and runs its load sequence (which may end the program on
    // a first run without rights). Null when the window cannot be created.
    static std::unique_ptr<Config> Construire(HINSTANCE instance, HWND proprietaire);
    ~Config();

    HWND Hwnd() const { return hwnd_; }
    void Afficher();
    void SetSpeech(const std::string& utf8);
    // Appends an entry (ANSI bytes, as in the file) to the list.
    void AjouterEntree(const std::string& entree);
    // A message for the whitelist's list box, past its subclasses.
    LRESULT AListe(UINT msg, WPARAM wp, LPARAM lp);

private:
    Config();
    static LRESULT CALLBACK ProcListe(HWND, UINT, WPARAM, LPARAM);
    template <typename T>
    friend LRESULT CALLBACK ProcDeFenetre(HWND, UINT, WPARAM, LPARAM);
    void Attacher(HWND h) { hwnd_ = h; }
    void Detacher();
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);
    void OnCommand(int id, int code);
    void Charger();
    void Reduire();
    // Lays the window out again for the DPI of the monitor it is on.
    void ChangerDpi(int dpi, const RECT* suggere);
    void CreerInfobulles();
    void Retirer();
    void Sauver();
    void VersionOffice();
    void AfficherEtatWSH();
    void ClicOffice(int id);
    void ClicWSH();
    void AppliquerNiveau(int id, const std::optional<AffichageNiveau>& niveau);
    void MontrerEtatWSH(const AffichageWsh& etat);
    HWND Element(int id) const { return GetDlgItem(hwnd_, id); }

    HWND hwnd_ = nullptr;
    HWND infobulle_ = nullptr;
    WNDPROC procListe_ = nullptr;
    int dpi_ = 96;
    bool reduite_ = false;  // shortened to its upper part
    ObjetGdi police_;
    Couleurs couleurs_;
    std::vector<std::string> entrees_;  // the list's entries, byte for byte
    // The list was there but could not be read: saving would lose it.
    bool listeIllisible_ = false;
    std::string numVersion_;
};

}  // namespace veldorin
