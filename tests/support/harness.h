// What the Windows-side tests need to drive real copies of the program under
// Wine: private folders, files, processes and windows.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "system/win_handles.h"

namespace veldorin::test {

// The built veldorin.exe, beside the test program.
std::string ProgrammeConstruit();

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

struct Processus {
    Noyau handle;
    DWORD pid = 0;
};
// Starts "exe" followed by one blank and the text as it is.
Processus Lancer(const std::string& exe, const std::string& texteCommande);
// The exit code, or STILL_ACTIVE when it did not end in time.
DWORD AttendreFin(const Processus& p, DWORD ms);
void Terminer(const Processus& p);

// A visible top-level window of the process with that class, or null.
HWND FenetreVisible(DWORD pid, const wchar_t* classe);
HWND AttendreFenetre(DWORD pid, const wchar_t* classe, DWORD ms);
bool AttendreFichier(const std::string& chemin, DWORD ms);

// Sets a key's default value for the test and puts back what was there.
class ValeurTemporaire {
public:
    ValeurTemporaire(HKEY racine, std::string sousCle, std::string nom);
    ~ValeurTemporaire();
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
