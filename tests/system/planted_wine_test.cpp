// Programs and DLLs planted where a careless program would pick them up: the
// program's own folder, the current folder and the root of the drive. Along
// every path of the program none of them is ever run or loaded.
#include <windows.h>
#include <gtest/gtest.h>
#include <shellapi.h>

#include "interception/elements_splash.h"
#include "settings/elements_fenetres.h"
#include "support/harness.h"
#include "system/texte_win.h"

namespace veldorin::test {
namespace {

using namespace veldorin::ids;

// The programs the program starts or could start by mistake. wscript.exe is the
// same file as WScript.exe on this file system; the control starts it so.
constexpr const char* kProgrammes[] = {"reg.exe", "WScript.exe", "Program.exe"};

// The DLLs the program loads on demand (sound, picture, common controls) and
// through its delayed imports, with those the system's DLLs load for it on the
// way (as seen under Wine), and two that system DLLs are known to look for.
// Those it imports when it starts are left out: Windows takes them from its
// list of known DLLs, never from a folder (see Importations), and they are
// found before the program's first instruction.
constexpr const char* kDll[] = {
    "winmm.dll",         "gdiplus.dll",  "comctl32.dll",  "ole32.dll",   "user32.dll",
    "gdi32.dll",         "version.dll",  "uxtheme.dll",   "imm32.dll",   "msimg32.dll",
    "win32u.dll",        "shcore.dll",   "shlwapi.dll",   "shell32.dll", "combase.dll",
    "rpcrt4.dll",        "oleaut32.dll", "actxprxy.dll",  "msacm32.dll", "mmdevapi.dll",
    "windowscodecs.dll", "propsys.dll",  "zlib1.dll",     "dwmapi.dll",  "msctf.dll",
    "winex11.drv",       "winealsa.drv", "winepulse.drv",
};

const char* const kTypes[] = {"JSFile",  "JSEFile", "VBSFile",     "VBEFile",
                              "WSHFile", "WSFFile", "DocShortcut", "ShellScrap"};

std::string Construit(const std::string& nom) {
    const std::string exe = ProgrammeConstruit();
    return exe.substr(0, exe.find_last_of('\\') + 1) + nom;
}

std::string Minuscules(std::string s) {
    CharLowerBuffA(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

std::string Dword(DWORD v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

DWORD LireDword(const std::string& cle, const char* nom) {
    DWORD v = 0, taille = 4;
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, cle.c_str(), 0, KEY_READ, &k) == ERROR_SUCCESS) {
        RegQueryValueExA(k, nom, nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &taille);
        RegCloseKey(k);
    }
    return v;
}

std::string EtatWsh() {
    return TexteDe(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows Script Host\\Settings",
                   "Enabled");
}

// The modules' paths, in the tests' code page.
std::vector<std::string> Modules(DWORD pid) {
    std::vector<std::string> modules;
    for (const std::wstring& m : ModulesDe(pid)) modules.push_back(AnsiDepuisLarge(m));
    return modules;
}

class Plantes : public testing::Test {
  protected:
    void SetUp() override {
        dossier_ = NouveauDossier();
        // Under a root where a planted C:\Program.exe would be started in place
        // of the program by an unquoted command line.
        inst_ = Installer("C:\\Program Files\\VELDORIN Plantes " +
                          std::to_string(GetCurrentProcessId()));
        DeleteFileA(inst_.liste.c_str());
        courant_ = dossier_ + "\\courant";
        controle_ = dossier_ + "\\controle";
        CreateDirectoryA(courant_.c_str(), nullptr);
        CreateDirectoryA(controle_.c_str(), nullptr);
        ASSERT_TRUE(CopyFileA(Construit("imprudent.exe").c_str(),
                              (controle_ + "\\imprudent.exe").c_str(), FALSE));
        ASSERT_TRUE(CopyFileA(Construit("imprudent.exe").c_str(),
                              (inst_.dossier + "\\imprudent.exe").c_str(), FALSE));
        for (const std::string& lieu : Lieux()) {
            for (const char* p : kProgrammes) Planter(Construit("temoin.exe"), lieu + "\\" + p);
            for (const char* d : kDll) Planter(Construit("temoin.dll"), lieu + "\\" + d);
        }

        // Wine maps its own DLL in place of a planted one of the same name
        // unless told otherwise; told so for these two programs, they load
        // what the search finds, as Windows does.
        for (const char* programme : {"veldorin.exe", "imprudent.exe"}) {
            const std::string cle = std::string("Software\\Wine\\AppDefaults\\") + programme;
            ASSERT_FALSE(CleExiste(HKEY_CURRENT_USER, cle)) << cle;
            surcharges_.push_back(cle);
            HKEY k = nullptr;
            ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (cle + "\\DllOverrides").c_str(), 0,
                                      nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
                      ERROR_SUCCESS);
            for (const char* d : kDll) {
                std::string nom = d;
                if (nom.ends_with(".dll")) nom.resize(nom.size() - 4);
                RegSetValueExA(k, nom.c_str(), 0, REG_SZ,
                               reinterpret_cast<const BYTE*>("native,builtin"), 15);
            }
            RegCloseKey(k);
        }
        // The current folder searched before the system folder, as on a
        // system where safe DLL search is off.
        rechercheSure_.Ecrire(REG_DWORD, Dword(0));

        RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Office");
    }
    void TearDown() override {
        for (const std::string& cle : surcharges_) RegDeleteTreeA(HKEY_CURRENT_USER, cle.c_str());
        for (const std::string& p : plantes_) {
            DeleteFileA(p.c_str());
            DeleteFileA((p + ".ran").c_str());
        }
        for (const std::string& f : {inst_.exe, inst_.liste, inst_.dossier + "\\imprudent.exe"})
            DeleteFileA(f.c_str());
        RemoveDirectoryA(inst_.dossier.c_str());
        RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Office");
    }

    std::vector<std::string> Lieux() const { return {inst_.dossier, courant_, "C:"}; }
    void Planter(const std::string& temoin, const std::string& chemin) {
        ASSERT_TRUE(CopyFileA(temoin.c_str(), chemin.c_str(), FALSE)) << chemin;
        DeleteFileA((chemin + ".ran").c_str());
        plantes_.push_back(chemin);
    }
    // The plants that were run or loaded, forgotten for what follows.
    std::vector<std::string> Pris() {
        std::vector<std::string> pris;
        for (const std::string& p : plantes_)
            if (Existe(p + ".ran")) {
                pris.push_back(p);
                DeleteFileA((p + ".ran").c_str());
            }
        return pris;
    }
    std::vector<std::string> PlantesDe(const std::string& lieu) const {
        std::vector<std::string> ici;
        for (const std::string& p : plantes_)
            if (p.substr(0, p.find_last_of('\\')) == lieu) ici.push_back(p);
        return ici;
    }

    // What the process has mapped from elsewhere than the Windows folder, the
    // program itself aside.
    std::vector<std::string> ModulesEtrangers(const Processus& p) {
        char windows[MAX_PATH] = {};
        GetWindowsDirectoryA(windows, MAX_PATH);
        const std::string racine = Minuscules(std::string(windows) + "\\");
        const std::vector<std::string> modules = Modules(p.pid);
        EXPECT_GT(modules.size(), 3u) << "the modules of the program must be readable";
        std::vector<std::string> etrangers;
        for (const std::string& m : modules)
            if (!Minuscules(m).starts_with(racine) && Minuscules(m) != Minuscules(inst_.exe))
                etrangers.push_back(m);
        return etrangers;
    }

    // Every path of the program, started from that current folder.
    void Parcours(const std::string& courant);

    EtatTypes types_;
    ValeurTemporaire rechercheSure_{HKEY_LOCAL_MACHINE,
                                    "System\\CurrentControlSet\\Control\\Session Manager",
                                    "SafeDllSearchMode"};
    ValeurTemporaire curVer_{HKEY_CLASSES_ROOT, "Excel.Application\\CurVer", ""};
    ValeurTemporaire wsh_{HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows Script Host\\Settings",
                          "Enabled"};
    std::string dossier_, courant_, controle_;
    Installation inst_;
    std::vector<std::string> plantes_;
    std::vector<std::string> surcharges_;
};

using Chemins = std::vector<std::string>;

// Ends the process when a step stops half-way.
struct Fin {
    const Processus& p;
    ~Fin() { Terminer(p); }
};

// The plants are within reach: a program that loads DLLs by their bare name and
// starts programs without naming them takes every one of them.
TEST_F(Plantes, UnProgrammeImprudentLesPrendrait) {
    std::string arguments;
    for (const char* d : kDll) arguments += std::string(" ") + d;
    for (const char* p : {"reg.exe", "WScript.exe", "wscript.exe", "Program.exe"})
        arguments += std::string(" ") + p;

    // From the program's folder.
    Processus p = Lancer(inst_.dossier + "\\imprudent.exe", arguments, controle_);
    ASSERT_EQ(AttendreFin(p, kDelai * 2), 0u);
    EXPECT_EQ(Pris(), PlantesDe(inst_.dossier));
    // From a folder of its own, in the current folder and at the root of the drive.
    for (const std::string& courant : {courant_, std::string("C:\\")}) {
        SCOPED_TRACE(courant);
        p = Lancer(controle_ + "\\imprudent.exe", arguments, courant);
        ASSERT_EQ(AttendreFin(p, kDelai * 2), 0u);
        const std::string lieu =
            courant.back() == '\\' ? courant.substr(0, courant.size() - 1) : courant;
        EXPECT_EQ(Pris(), PlantesDe(lieu));
    }
    // The program's path on an unquoted command line.
    p = Lancer(controle_ + "\\imprudent.exe", "\"" + inst_.exe + "\"", controle_);
    ASSERT_EQ(AttendreFin(p, kDelai * 2), 0u);
    EXPECT_EQ(Pris(), (Chemins{"C:\\Program.exe"}));
}

void Plantes::Parcours(const std::string& courant) {
    const std::string marqueur = dossier_ + "\\marqueur.txt";
    const std::string autorise = dossier_ + "\\Mes Scripts\\autorise.vbs";
    const std::string bloque = dossier_ + "\\Mes Scripts\\bloque.vbs";
    EcrireFichier(autorise, ScriptVbs(marqueur));
    EcrireFichier(bloque, ScriptVbs(marqueur));
    const std::string securiteWord = "SOFTWARE\\Microsoft\\Office\\12.0\\Word\\Security";
    RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Office");
    {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, securiteWord.c_str(), 0, nullptr, 0, KEY_WRITE,
                                  nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        const DWORD eleve = 2;
        RegSetValueExA(k, "VBAWarnings", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&eleve), 4);
        RegCloseKey(k);
    }
    wsh_.Effacer();

    {
        SCOPED_TRACE("installation, niveau Office, interrupteur du script host, selecteur");
        const Processus p = Lancer(inst_.exe, "", courant);
        const Fin fin{p};
        HWND config = AttendreFenetre(p.pid, VELDORIN_CLASSE_CONFIG, kDelai);
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(DefautDe(HKEY_CLASSES_ROOT, "VBSFile\\Shell"), "Warn");
        // An absent level is written by reg.exe when the window opens.
        EXPECT_TRUE(Attendre(
            [] {
                return LireDword("SOFTWARE\\Microsoft\\Office\\12.0\\Excel\\Security",
                                 "VBAWarnings") == 5;
            },
            kDelai));
        HWND word = GetDlgItem(config, kLibWord);
        PostMessageW(config, WM_COMMAND, MAKEWPARAM(kLibWord, STN_CLICKED),
                     reinterpret_cast<LPARAM>(word));
        EXPECT_TRUE(Attendre([&] { return Texte(word) == L"Word - moyen !"; }, kDelai));
        EXPECT_EQ(LireDword(securiteWord, "VBAWarnings"), 3u);
        Cliquer(GetDlgItem(config, kChangeWSH));
        EXPECT_TRUE(Attendre([] { return EtatWsh() == "0"; }, kDelai));
        Cliquer(GetDlgItem(config, kChangeWSH));
        EXPECT_TRUE(Attendre([] { return EtatWsh() == "1"; }, kDelai));
        // The state window asks the shell what each type runs.
        Cliquer(GetDlgItem(config, kEtat));
        HWND etat = AttendreFenetre(p.pid, VELDORIN_CLASSE_ETAT, kDelai);
        EXPECT_NE(etat, nullptr) << "the state window";
        if (etat != nullptr) PostMessageW(etat, WM_CLOSE, 0, 0);
        Cliquer(GetDlgItem(config, kAjouter));
        HWND selecteur = AttendreFenetre(p.pid, VELDORIN_CLASSE_BROWSE, kDelai);
        EXPECT_NE(selecteur, nullptr) << "the script picker";
        EXPECT_EQ(ModulesEtrangers(p), Chemins{});
        if (selecteur != nullptr) PostMessageW(selecteur, WM_CLOSE, 0, 0);
        PostMessageW(config, WM_CLOSE, 0, 0);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
    }

    EcrireFichier(inst_.liste, "\"" + autorise + "\"\r\n");
    {
        SCOPED_TRACE("script autorise");
        DeleteFileA(marqueur.c_str());
        const Processus p = Lancer(inst_.exe, autorise, courant);
        const Fin fin{p};
        EXPECT_TRUE(AttendreFichier(marqueur, kDelai));
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
    }
    {
        SCOPED_TRACE("script autorise ouvert par le shell");
        DeleteFileA(marqueur.c_str());
        const Processus p = Ouvrir(autorise, courant);
        const Fin fin{p};
        EXPECT_TRUE(AttendreFichier(marqueur, kDelai));
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
    }
    {
        SCOPED_TRACE("script bloque");
        DeleteFileA(marqueur.c_str());
        const Processus p = Lancer(inst_.exe, bloque, courant);
        const Fin fin{p};
        HWND banniere = AttendreFenetre(p.pid, VELDORIN_CLASSE_SPLASH, kDelai);
        EXPECT_NE(banniere, nullptr);
        // The sound plays on threads of its own; give them the time to reach
        // the audio drivers.
        Attendre(
            [&] {
                for (const std::string& m : Modules(p.pid))
                    if (Minuscules(m).ends_with("\\mmdevapi.dll")) return true;
                return false;
            },
            3000);
        EXPECT_EQ(ModulesEtrangers(p), Chemins{});
        if (banniere != nullptr) PostMessageW(banniere, WM_CHAR, 27, 0);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
        EXPECT_FALSE(Existe(marqueur));
    }
    {
        SCOPED_TRACE("restauration");
        const Processus p = Lancer(inst_.exe, "", courant);
        const Fin fin{p};
        HWND config = AttendreFenetre(p.pid, VELDORIN_CLASSE_CONFIG, kDelai);
        ASSERT_NE(config, nullptr);
        Cliquer(GetDlgItem(config, kDesinstaller));
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
        // reg.exe removes the hooks, once per type.
        for (const char* t : kTypes)
            EXPECT_TRUE(Attendre(
                [&] { return !CleExiste(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell\\Warn"); },
                kDelai))
                << t;
    }
}

TEST_F(Plantes, JamaisLancesNiChargesParLeProgramme) {
    curVer_.Ecrire(REG_SZ, std::string("Excel.Application.12") + '\0');
    for (const std::string& courant : {courant_, std::string("C:\\")}) {
        SCOPED_TRACE("dossier courant " + courant);
        Parcours(courant);
        EXPECT_EQ(Pris(), Chemins{});
    }
}

}  // namespace
}  // namespace veldorin::test
