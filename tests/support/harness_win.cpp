#include "support/harness.h"

#include <gtest/gtest.h>

namespace veldorin::test {
namespace {

std::string Dossier(const std::string& chemin) { return chemin.substr(0, chemin.find_last_of('\\')); }

void CreerDossiers(const std::string& chemin) {
    for (size_t i = 3; i <= chemin.size(); ++i)
        if (i == chemin.size() || chemin[i] == '\\') CreateDirectoryA(chemin.substr(0, i).c_str(), nullptr);
}

void ViderDossier(const std::string& dossier) {
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((dossier + "\\*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        const std::string nom = d.cFileName;
        if (nom == "." || nom == "..") continue;
        const std::string chemin = dossier + "\\" + nom;
        SetFileAttributesA(chemin.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ViderDossier(chemin);
            RemoveDirectoryA(chemin.c_str());
        } else {
            DeleteFileA(chemin.c_str());
        }
    } while (FindNextFileA(h, &d));
    FindClose(h);
}

struct FenetreCherchee {
    DWORD pid;
    const wchar_t* classe;
    HWND trouvee;
};

BOOL CALLBACK ChercherFenetre(HWND h, LPARAM lp) {
    auto* c = reinterpret_cast<FenetreCherchee*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    wchar_t classe[128];
    if (pid == c->pid && IsWindowVisible(h) && GetClassNameW(h, classe, 128) &&
        lstrcmpW(classe, c->classe) == 0) {
        c->trouvee = h;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

std::string ProgrammeConstruit() {
    char chemin[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, chemin, MAX_PATH);
    return Dossier(std::string(chemin, n)) + "\\veldorin.exe";
}

std::string NouveauDossier(const std::string& suffixe) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string nom = info ? std::string(info->test_suite_name()) + "." + info->name() : "global";
    for (char& c : nom)
        if (c == '/') c = '_';
    const std::string dossier = "C:\\veldorin-tests\\" + nom + suffixe;
    ViderDossier(dossier);
    CreerDossiers(dossier);
    return dossier;
}

void EcrireFichier(const std::string& chemin, const std::string& octets) {
    CreerDossiers(Dossier(chemin));
    Fichier f(CreateFileA(chemin.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(f) << chemin;
    DWORD ecrit = 0;
    ASSERT_TRUE(WriteFile(f.get(), octets.data(), static_cast<DWORD>(octets.size()), &ecrit, nullptr));
    ASSERT_EQ(ecrit, octets.size());
}

bool LireFichier(const std::string& chemin, std::string& octets) {
    Fichier f(CreateFileA(chemin.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) return false;
    octets.clear();
    char tampon[65536];
    DWORD n = 0;
    while (ReadFile(f.get(), tampon, sizeof tampon, &n, nullptr) && n > 0) octets.append(tampon, n);
    return true;
}

bool Existe(const std::string& chemin) { return GetFileAttributesA(chemin.c_str()) != INVALID_FILE_ATTRIBUTES; }

Installation Installer(const std::string& dossier) {
    Installation i{dossier, dossier + "\\veldorin.exe", dossier + "\\LISTE-BLANCHE.DAT"};
    CreerDossiers(dossier);
    EXPECT_TRUE(CopyFileA(ProgrammeConstruit().c_str(), i.exe.c_str(), FALSE)) << i.exe;
    return i;
}

std::string ScriptVbs(const std::string& marqueur) {
    return "Set f = CreateObject(\"Scripting.FileSystemObject\").CreateTextFile(\"" + marqueur +
           "\")\r\nf.Write \"vbs\"\r\nf.Close\r\n";
}

std::string ScriptJs(const std::string& marqueur) {
    std::string echappe;
    for (char c : marqueur) {
        if (c == '\\') echappe += '\\';
        echappe += c;
    }
    return "var f = new ActiveXObject(\"Scripting.FileSystemObject\").CreateTextFile(\"" + echappe +
           "\");\r\nf.Write(\"js\");\r\nf.Close();\r\n";
}

Processus Lancer(const std::string& exe, const std::string& texteCommande) {
    std::string ligne = "\"" + exe + "\" " + texteCommande;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    Processus p;
    if (!CreateProcessA(exe.c_str(), ligne.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        ADD_FAILURE() << "CreateProcess " << exe << " : " << GetLastError();
        return p;
    }
    CloseHandle(pi.hThread);
    p.handle.reset(pi.hProcess);
    p.pid = pi.dwProcessId;
    return p;
}

DWORD AttendreFin(const Processus& p, DWORD ms) {
    if (!p.handle) return STILL_ACTIVE;
    if (WaitForSingleObject(p.handle.get(), ms) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(p.handle.get(), &code);
    return code;
}

void Terminer(const Processus& p) {
    if (p.handle && WaitForSingleObject(p.handle.get(), 0) != WAIT_OBJECT_0) {
        TerminateProcess(p.handle.get(), 99);
        WaitForSingleObject(p.handle.get(), 5000);
    }
}

HWND FenetreVisible(DWORD pid, const wchar_t* classe) {
    FenetreCherchee c{pid, classe, nullptr};
    EnumWindows(ChercherFenetre, reinterpret_cast<LPARAM>(&c));
    return c.trouvee;
}

HWND AttendreFenetre(DWORD pid, const wchar_t* classe, DWORD ms) {
    const DWORD debut = GetTickCount();
    do {
        if (HWND h = FenetreVisible(pid, classe)) return h;
        Sleep(20);
    } while (GetTickCount() - debut < ms);
    return nullptr;
}

bool AttendreFichier(const std::string& chemin, DWORD ms) {
    const DWORD debut = GetTickCount();
    do {
        std::string octets;
        if (LireFichier(chemin, octets) && !octets.empty()) return true;
        Sleep(20);
    } while (GetTickCount() - debut < ms);
    return false;
}

ValeurTemporaire::ValeurTemporaire(HKEY racine, std::string sousCle, std::string nom)
    : racine_(racine), sousCle_(std::move(sousCle)), nom_(std::move(nom)) {
    // The first missing component: the tree the test creates and removes again.
    for (size_t i = 0; i <= sousCle_.size(); ++i) {
        if (i != sousCle_.size() && sousCle_[i] != '\\') continue;
        HKEY c = nullptr;
        if (RegOpenKeyExA(racine_, sousCle_.substr(0, i).c_str(), 0, KEY_READ, &c) != ERROR_SUCCESS) {
            creee_ = sousCle_.substr(0, i);
            break;
        }
        RegCloseKey(c);
    }
    HKEY cle = nullptr;
    if (RegOpenKeyExA(racine_, sousCle_.c_str(), 0, KEY_READ, &cle) == ERROR_SUCCESS) {
        cleExistait_ = true;
        DWORD taille = 0;
        if (RegQueryValueExA(cle, nom_.c_str(), nullptr, &type_, nullptr, &taille) == ERROR_SUCCESS) {
            ancien_.resize(taille);
            existait_ = RegQueryValueExA(cle, nom_.c_str(), nullptr, &type_,
                                         reinterpret_cast<BYTE*>(ancien_.data()), &taille) == ERROR_SUCCESS;
            ancien_.resize(taille);
        }
        RegCloseKey(cle);
    }
}

ValeurTemporaire::~ValeurTemporaire() {
    if (!cleExistait_) {
        if (!creee_.empty()) RegDeleteTreeA(racine_, creee_.c_str());
        return;
    }
    if (existait_) {
        Ecrire(type_, ancien_);
    } else {
        Effacer();
    }
}

void ValeurTemporaire::Ecrire(DWORD type, const std::string& octets) {
    HKEY cle = nullptr;
    ASSERT_EQ(RegCreateKeyExA(racine_, sousCle_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &cle, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(cle, nom_.c_str(), 0, type, reinterpret_cast<const BYTE*>(octets.data()),
                             static_cast<DWORD>(octets.size())),
              ERROR_SUCCESS);
    RegCloseKey(cle);
}

void ValeurTemporaire::Effacer() {
    HKEY cle = nullptr;
    if (RegOpenKeyExA(racine_, sousCle_.c_str(), 0, KEY_WRITE, &cle) == ERROR_SUCCESS) {
        RegDeleteValueA(cle, nom_.c_str());
        RegCloseKey(cle);
    }
}

}  // namespace veldorin::test
