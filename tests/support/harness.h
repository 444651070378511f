// What the Windows-side tests need to drive real copies of the program under
// Wine: private folders, files, processes and windows.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "system/win_handles_win.h"

namespace veldorin::test {

// How long a window, a file or a process's end is waited for: far beyond a
// run's time under a loaded Wine, so that only a fault reaches it.
inline constexpr DWORD kDelai = 15000;
// How long a script that must not run is given to show up anyway.
inline constexpr DWORD kGrace = 1500;

// The built veldorin.exe, beside the test program.
std::string ProgrammeConstruit();
// The test program itself, as the program it starts sees its parent.
std::string CheminTest();

// A text of that code page (CP_UTF8 or CP_ACP), wide, as system/texte_win.h converts it.
std::wstring Large(std::string_view texte, UINT page = CP_UTF8);

// A new empty folder under C:\veldorin-tests, named after the running test.
std::string NouveauDossier(const std::string& suffixe = "");

void EcrireFichier(const std::string& chemin, const std::string& octets);
// The bytes of a file, or nothing when it cannot be read.
bool LireFichier(const std::string& chemin, std::string& octets);
bool Existe(const std::string& chemin);

// A copy of the program in its own folder, so that it has its own whitelist.
struct Installation {
    std::string dossier;
    std::string exe;
    std::string liste;  // its whitelist path
};
Installation Installer(const std::string& dossier);

// Scripts that write `marqueur` when the script host runs them.
std::string ScriptVbs(const std::string& marqueur);
std::string ScriptJs(const std::string& marqueur);

// A started process. One still running when this lets it go is ended: a test
// that fails part way leaves no banner behind holding the run's output open.
struct Processus {
    Noyau handle;
    DWORD pid = 0;

    Processus() = default;
    Processus(Processus&&) = default;
    Processus& operator=(Processus&& autre) noexcept;
    ~Processus();
};
// Starts "exe" followed by one blank and the text as it is.
Processus Lancer(const std::string& exe, const std::string& texteCommande,
                 const std::string& dossierCourant = "");
// The same with a text the ANSI code page may not hold, as the shell passes
// any file name on.
Processus LancerLarge(const std::string& exe, const std::wstring& texteCommande);
// The same, as a starter that says where the program's new windows go
// (STARTF_USEPOSITION): the system's place for them in that process.
Processus LancerALaPlace(const std::string& exe, const std::string& texteCommande, POINT place);
// An environment variable of this process, which its children inherit, set
// for the test and put back after; an empty value removes it.
class VariableTemporaire {
  public:
    VariableTemporaire(std::string nom, const std::string& valeur);
    ~VariableTemporaire();

  private:
    std::string nom_, ancien_;
    bool existait_ = false;
};
// Opens a file as a double-click on the desktop does (ShellExecuteEx with no
// verb); the process started, if any.
Processus Ouvrir(const std::string& fichier, const std::string& dossierCourant = "");
// The exit code, or STILL_ACTIVE when it did not end in time.
DWORD AttendreFin(const Processus& p, DWORD ms);
void Terminer(const Processus& p);
// Whether the script that writes `marqueur` ran for `p`, which has ended: the
// processes it started and every script host started since are waited for, so
// the answer comes as soon as the last of them ends, and a host slow to run
// its script is not taken for none. One still there after `ms` fails the test.
bool ScriptLance(const Processus& p, const std::string& marqueur, DWORD ms = kDelai);
// The paths of the modules mapped in the process, as the system names them.
// Wine names a module after the file its search found, even when it maps its
// own DLL in its place.
std::vector<std::wstring> ModulesDe(DWORD pid);

// A visible top-level window of the process with that class, or null.
HWND FenetreVisible(DWORD pid, const wchar_t* classe);
HWND AttendreFenetre(DWORD pid, const wchar_t* classe, DWORD ms);
bool AttendreFichier(const std::string& chemin, DWORD ms);

// A top-level window of the process with that class, hidden ones included.
HWND FenetreDe(DWORD pid, const wchar_t* classe);
std::wstring Texte(HWND h);
// The lines of a list box or combo box of another process.
std::vector<std::wstring> Lignes(HWND liste);
// The cells of a list view of another process, row by row, and its column
// titles. A list view's messages are not carried across processes: each text
// is read into memory of the list's own process, then copied from there.
std::vector<std::vector<std::wstring>> Cellules(HWND tableau);
std::vector<std::wstring> TitresColonnes(HWND tableau);
// Where a window is on screen, and its centre.
RECT RectangleEcran(HWND h);
POINT Centre(const RECT& r);
// Brings the top-level window holding `h` to the foreground; false when it
// does not get there.
bool AuPremierPlan(HWND h);
// The mouse moved to a point of the screen through the input queue, once what
// shows there can take a click (a tooltip left behind gone).
bool AmenerSouris(POINT ecran);
// Out of the way, in the screen's far corner.
void EcarterSouris();
// The left button pressed or released there, on its own.
bool BoutonGauche(POINT ecran, bool enfonce);
// A click of the left button at a point of the screen, through the input
// queue: the system finds the window under the mouse, as for a person's click.
bool CliquerEn(POINT ecran, bool double_ = false);
// Clicks a control at its centre as the screen shows it, its window in front.
bool Cliquer(HWND controle);
// Double-clicks line `i` of a list box at the centre of the line on screen.
bool DoubleCliquer(HWND liste, int i);
// Clicks row `i` of a list view of another process at the centre of its first
// cell on screen, scrolled into sight first.
bool CliquerLigne(HWND tableau, int i);
// Row i of a report list view, whole, on screen; empty when it cannot be read.
RECT RectangleLigne(HWND tableau, int i);
// A posted BM_CLICK: no mouse and no hit-testing, only for a test that needs
// the click to arrive at an exact moment.
bool PosterClic(HWND bouton);
// Presses and releases a key through the input queue of the foreground window.
void Touche(WORD vk);
// Waits until `condition` holds, polling; false on time-out.
template <typename F>
bool Attendre(F condition, DWORD ms) {
    const DWORD debut = GetTickCount();
    do {
        if (condition()) return true;
        Sleep(15);
    } while (GetTickCount() - debut < ms);
    return condition();
}

// A message box (dialog class) owned by a window of the process, or null.
HWND BoiteDeMessage(DWORD pid);
// The static texts of a dialog, joined by newlines.
std::wstring TextesDe(HWND dialogue);
// Waits for the process's message box, answers OK and waits until it is gone;
// its static texts, or "" when none came.
std::wstring RepondreOk(DWORD pid, DWORD ms);

// Has the window and its children painted now, as they are.
void Repeindre(HWND fenetre);

// Pixels of the screen as it shows now.
struct Image {
    int cx = 0, cy = 0;
    std::vector<COLORREF> pixels;
    COLORREF operator()(int x, int y) const { return pixels[static_cast<size_t>(y) * cx + x]; }
};
Image LireEcran(const RECT& ecran);

// Saves a picture of a window as it is on screen into the build's artifacts
// folder (artifacts/NAME.bmp).
bool Capturer(HWND fenetre, const std::string& nom);

// Snapshot of the eight script types' verbs, put back at the end of the test.
class EtatTypes {
  public:
    EtatTypes();
    ~EtatTypes();
    // A copy would put the verbs back twice, the second time over a later test's.
    EtatTypes(const EtatTypes&) = delete;
    EtatTypes& operator=(const EtatTypes&) = delete;

  private:
    std::vector<std::pair<std::string, std::string>> defauts_;  // type, default verb ("" absent)
    std::vector<bool> shellExistait_;
};

// A key given an empty DACL for the test, put back after: opening it with full
// access or creating it then fails as for a user without rights. With
// `permis`, everyone is granted that access and only that (KEY_READ plays a
// standard user under a key of the machine's).
class CleVerrouillee {
  public:
    CleVerrouillee(HKEY racine, std::string sousCle, REGSAM permis = 0);
    ~CleVerrouillee();
    CleVerrouillee(const CleVerrouillee&) = delete;
    CleVerrouillee& operator=(const CleVerrouillee&) = delete;

  private:
    HKEY racine_;
    std::string sousCle_;
    std::string creee_;
};

// The keys the rights probe and the installation create, locked.
struct SansDroits {
    CleVerrouillee sonde{HKEY_CLASSES_ROOT, "JSFile\\Shell\\Install"};
    CleVerrouillee crochet{HKEY_CLASSES_ROOT, "JSFile\\Shell\\Warn\\Command"};
};

std::string DefautDe(HKEY racine, const std::string& sousCle);  // "" when absent
// A named text value, "" when the key or the value is absent.
std::string TexteDe(HKEY racine, const std::string& sousCle, const char* nom);
bool CleExiste(HKEY racine, const std::string& sousCle);

// A folder's security as the folder itself gives it. Its owner is the system,
// the administrators, or this account when it is an administrator (Wine gives
// every file the running account).
bool ProprietaireSur(const std::string& chemin);
// Whether its DACL lets any account but those and the owner delete it, change
// its rights or owner, or delete what it holds.
bool AutruiPeutModifier(const std::string& chemin);
// Gives the file or folder to another Unix account (nobody) through the
// system's chown: under Wine, the owner another account would be.
bool DonnerAUnAutreCompte(const std::string& chemin);

// Sets a key's default value for the test and puts back what was there.
class ValeurTemporaire {
  public:
    ValeurTemporaire(HKEY racine, std::string sousCle, std::string nom);
    ~ValeurTemporaire();
    ValeurTemporaire(const ValeurTemporaire&) = delete;
    ValeurTemporaire& operator=(const ValeurTemporaire&) = delete;
    void Ecrire(DWORD type, const std::string& octets);
    void Effacer();

  private:
    HKEY racine_;
    std::string sousCle_, nom_, creee_;
    bool existait_ = false, cleExistait_ = false;
    DWORD type_ = 0;
    std::string ancien_;
};

// The open command Windows registers for the script types.
inline constexpr char kCommandeWindows[] = "%SystemRoot%\\System32\\WScript.exe \"%1\" %*";

}  // namespace veldorin::test
