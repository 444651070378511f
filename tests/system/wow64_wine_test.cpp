// The 32-bit program on a 64-bit system (WoW64), in a 64-bit Wine prefix: the
// script host it starts, the registry views it writes and the hooks as a
// 64-bit program sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "interception/elements_splash.h"
#include "settings/elements_fenetres.h"
#include "support/harness.h"
#include "support/parcours_win.h"

namespace veldorin::test {
namespace {

constexpr char kCleWsh[] = "SOFTWARE\\Microsoft\\Windows Script Host\\Settings";

std::string LireSz(HKEY racine, const char* cle, const char* nom, REGSAM vue) {
    HKEY k = nullptr;
    char v[1024] = {};
    DWORD t = sizeof v - 1;
    if (RegOpenKeyExA(racine, cle, 0, KEY_READ | vue, &k) != ERROR_SUCCESS) return "(absent)";
    const LONG r = RegQueryValueExA(k, nom, nullptr, nullptr, reinterpret_cast<BYTE*>(v), &t);
    RegCloseKey(k);
    return r == ERROR_SUCCESS ? std::string(v) : "(absent)";
}

void PoserSz(const char* cle, const char* nom, const char* valeur, REGSAM vue) {
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, cle, 0, nullptr, 0, KEY_WRITE | vue, nullptr, &k,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(k, nom, 0, REG_SZ, reinterpret_cast<const BYTE*>(valeur), lstrlenA(valeur) + 1);
    RegCloseKey(k);
}

std::string ScriptArchitecture(const std::string& marqueur) {
    return "Set f = CreateObject(\"Scripting.FileSystemObject\").CreateTextFile(\"" + marqueur +
           "\")\r\nf.Write "
           "CreateObject(\"WScript.Shell\").Environment(\"PROCESS\")(\"PROCESSOR_ARCHITECTURE\")"
           "\r\n"
           "f.Close\r\n";
}

class Wow64 : public testing::Test {
  protected:
    void SetUp() override {
        BOOL wow64 = FALSE;
        IsWow64Process(GetCurrentProcess(), &wow64);
        ASSERT_TRUE(wow64) << "these tests run in a 64-bit prefix";
        dossier_ = NouveauDossier();
        inst_ = Installer(dossier_ + "\\Programme");
    }
    HWND Reglages(Processus& p) {
        p = Lancer(inst_.exe, "");
        return AttendreFenetre(p.pid, VELDORIN_CLASSE_CONFIG, kDelai);
    }
    EtatTypes types_;
    std::string dossier_;
    Installation inst_;
};

TEST_F(Wow64, ScriptAutoriseLanceParLHote64Bits) {
    const std::string marqueur = dossier_ + "\\architecture.txt";
    const std::string script = dossier_ + "\\autorise.vbs";
    EcrireFichier(script, ScriptArchitecture(marqueur));
    EcrireFichier(inst_.liste, "\"" + script + "\"\r\n");
    const Processus p = Lancer(inst_.exe, script);
    EXPECT_EQ(AttendreFin(p, kDelai), 0u);
    ASSERT_TRUE(AttendreFichier(marqueur, kDelai));
    std::string architecture;
    ASSERT_TRUE(LireFichier(marqueur, architecture));
    EXPECT_EQ(architecture, "AMD64");
}

// The short form of a file as the 64-bit system has it.
std::string NomCourtNatif(const std::string& chemin) {
    using Couper = BOOL(WINAPI*)(PVOID*);
    using Retablir = BOOL(WINAPI*)(PVOID);
    HMODULE k32 = GetModuleHandleW(L"kernel32.dll");
    const auto couper = reinterpret_cast<Couper>(
        reinterpret_cast<void*>(GetProcAddress(k32, "Wow64DisableWow64FsRedirection")));
    const auto retablir = reinterpret_cast<Retablir>(
        reinterpret_cast<void*>(GetProcAddress(k32, "Wow64RevertWow64FsRedirection")));
    PVOID ancien = nullptr;
    if (couper == nullptr || retablir == nullptr || !couper(&ancien)) return "";
    char court[MAX_PATH] = {};
    const DWORD n = GetShortPathNameA(chemin.c_str(), court, MAX_PATH);
    retablir(ancien);
    return n > 0 && n < MAX_PATH ? std::string(court, n) : "";
}

// Files this test puts in the 64-bit system folder, removed whatever happens.
struct FichiersSysteme {
    std::vector<std::string> chemins;
    ~FichiersSysteme() {
        for (const auto& c : chemins) DeleteFileA(c.c_str());
    }
};

// A script opened under System32 is the one the user and the 64-bit shell see
// there, which this 32-bit program's own view puts aside for SysWOW64.
TEST_F(Wow64, ScriptSousSystem32CommeLeVoitLeSysteme64Bits) {
    char racine[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableA("SystemRoot", racine, MAX_PATH), 0u);
    const std::string nom = "\\veldorin-" + std::to_string(GetCurrentProcessId());
    const std::string natif = std::string(racine) + "\\Sysnative" + nom;  // as this test reaches it
    const std::string vu = std::string(racine) + "\\System32" + nom;      // as the user names it
    FichiersSysteme fichiers{{natif + "-autorise.vbs", natif + "-bloque.vbs"}};
    const std::string marqueur = dossier_ + "\\architecture.txt";
    for (const auto& f : fichiers.chemins) EcrireFichier(f, ScriptArchitecture(marqueur));
    const std::string autorise = vu + "-autorise.vbs";
    ASSERT_FALSE(Existe(autorise)) << "only the 64-bit side has it";
    const std::string court = NomCourtNatif(autorise);
    ASSERT_FALSE(court.empty());
    ASSERT_NE(court, autorise) << "Wine gave no short form";
    std::string majuscules = autorise;
    CharUpperA(majuscules.data());

    struct Cas {
        std::string liste, texte;
    } const cas[] = {
        {autorise, autorise},
        {autorise, court},
        {court, majuscules},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.liste + " / " + c.texte);
        DeleteFileA(marqueur.c_str());
        EcrireFichier(inst_.liste, "\"" + c.liste + "\"\r\n");
        const Processus p = Lancer(inst_.exe, c.texte);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
        EXPECT_TRUE(AttendreFichier(marqueur, kDelai));
        std::string architecture;
        LireFichier(marqueur, architecture);
        EXPECT_EQ(architecture, "AMD64");
    }

    DeleteFileA(marqueur.c_str());
    EcrireFichier(inst_.liste, "\"" + autorise + "\"\r\n");
    const Processus p = Lancer(inst_.exe, vu + "-bloque.vbs");
    HWND banniere = AttendreFenetre(p.pid, VELDORIN_CLASSE_SPLASH, kDelai);
    EXPECT_NE(banniere, nullptr);
    EXPECT_FALSE(AttendreFichier(marqueur, 1500));
    if (banniere != nullptr) {
        PostMessageW(banniere, WM_CHAR, 27, 0);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
    }
}

// F1 on the banner of a script under System32: the picker shows that folder as
// the user sees it, the script among its files, and the entry it adds lets the
// script run.
TEST_F(Wow64, SelecteurSousSystem32CommeLeVoitLeSysteme64Bits) {
    char racine[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableA("SystemRoot", racine, MAX_PATH), 0u);
    const std::string nom = "veldorin-" + std::to_string(GetCurrentProcessId()) + "-choisi.vbs";
    FichiersSysteme fichiers{{std::string(racine) + "\\Sysnative\\" + nom}};
    const std::string marqueur = dossier_ + "\\architecture.txt";
    EcrireFichier(fichiers.chemins[0], ScriptArchitecture(marqueur));
    const std::string vu = std::string(racine) + "\\System32\\" + nom;
    EcrireFichier(inst_.liste, "");

    Processus p = Lancer(inst_.exe, vu);
    const Selecteur s =
        SelecteurDepuisBanniere(p, AttendreFenetre(p.pid, VELDORIN_CLASSE_SPLASH, kDelai));
    HWND config = s.config, browse = s.browse;
    ASSERT_NE(browse, nullptr);
    const std::wstring large(nom.begin(), nom.end());
    const auto fichiersVus = Lignes(GetDlgItem(browse, ids::kFichiers));
    const auto trouve = std::find(fichiersVus.begin(), fichiersVus.end(), large);
    ASSERT_NE(trouve, fichiersVus.end()) << "the 64-bit System32's script is listed";
    SendMessageW(GetDlgItem(browse, ids::kFichiers), LB_SETCURSEL, trouve - fichiersVus.begin(), 0);
    ASSERT_TRUE(Cliquer(GetDlgItem(browse, ids::kValider)));
    EXPECT_TRUE(Attendre([&] { return !IsWindow(browse); }, kDelai));
    const auto liste = Lignes(GetDlgItem(config, ids::kListeScripts));
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, liste[0].c_str(), -1,
                             std::wstring(vu.begin(), vu.end()).c_str(), -1),
              CSTR_EQUAL)
        << "the path as the user names it";
    ASSERT_TRUE(Cliquer(GetDlgItem(config, ids::kSauver)));
    EXPECT_EQ(AttendreFin(p, kDelai), 0u);

    const Processus q = Lancer(inst_.exe, vu);
    EXPECT_EQ(AttendreFin(q, kDelai), 0u);
    EXPECT_TRUE(AttendreFichier(marqueur, kDelai));
}

// Each view has its own host (the 64-bit one runs on a double-click, the
// 32-bit one for 32-bit programs): the switch writes both, and the label says
// off only when both are off, at load as after a click.
TEST_F(Wow64, InterrupteurEcritEtLitLesDeuxVues) {
    EcrireFichier(inst_.liste, "");
    struct Cas {
        const char* vue64;
        const char* vue32;
        const wchar_t* texte;
    } const cas[] = {
        {"0", "0", L"WSH est désactivé"},
        {"0", "1", L"WSH est activé"},
        {"1", "0", L"WSH est activé"},
        {"1", "1", L"WSH est activé"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.vue64) + "/" + c.vue32);
        PoserSz(kCleWsh, "Enabled", c.vue64, KEY_WOW64_64KEY);
        PoserSz(kCleWsh, "Enabled", c.vue32, KEY_WOW64_32KEY);
        Processus p;
        HWND config = Reglages(p);
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(Texte(GetDlgItem(config, ids::kEtatWSH)), c.texte);
        PostMessageW(config, WM_CLOSE, 0, 0);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
    }

    PoserSz(kCleWsh, "Enabled", "1", KEY_WOW64_64KEY);
    PoserSz(kCleWsh, "Enabled", "1", KEY_WOW64_32KEY);
    Processus p;
    HWND config = Reglages(p);
    ASSERT_NE(config, nullptr);
    HWND etat = GetDlgItem(config, ids::kEtatWSH);
    auto basculer = [&] { Cliquer(GetDlgItem(config, ids::kChangeWSH)); };
    ASSERT_EQ(Texte(etat), L"WSH est activé");

    // The 32-bit view refused to reg: its host still runs, and the label says so.
    {
        // This test program is 32-bit: its view of the key is the 32-bit one.
        const CleVerrouillee verrou(HKEY_LOCAL_MACHINE, kCleWsh, KEY_READ);
        basculer();
        EXPECT_TRUE(Attendre(
            [&] { return LireSz(HKEY_LOCAL_MACHINE, kCleWsh, "Enabled", KEY_WOW64_64KEY) == "0"; },
            kDelai));
        // Long enough for the click and for reg to have been given up on.
        Attendre([&] { return Texte(etat) != L"WSH est activé"; }, 3000);
        EXPECT_EQ(Texte(etat), L"WSH est activé");
        EXPECT_EQ(LireSz(HKEY_LOCAL_MACHINE, kCleWsh, "Enabled", KEY_WOW64_32KEY), "1");
    }

    // Allowed again: off in both, then on in both.
    basculer();
    EXPECT_TRUE(Attendre([&] { return Texte(etat) == L"WSH est désactivé"; }, kDelai));
    for (REGSAM vue : {KEY_WOW64_64KEY, KEY_WOW64_32KEY})
        EXPECT_EQ(LireSz(HKEY_LOCAL_MACHINE, kCleWsh, "Enabled", vue), "0") << vue;
    basculer();
    EXPECT_TRUE(Attendre([&] { return Texte(etat) == L"WSH est activé"; }, kDelai));
    for (REGSAM vue : {KEY_WOW64_64KEY, KEY_WOW64_32KEY})
        EXPECT_EQ(LireSz(HKEY_LOCAL_MACHINE, kCleWsh, "Enabled", vue), "1") << vue;
    PostMessageW(config, WM_CLOSE, 0, 0);
    EXPECT_EQ(AttendreFin(p, kDelai), 0u);
    PoserSz(kCleWsh, "Enabled", "1", KEY_WOW64_64KEY);
    PoserSz(kCleWsh, "Enabled", "1", KEY_WOW64_32KEY);
}

void PoserValeur(HKEY racine, const char* nom, DWORD type, const std::string& octets, REGSAM vue) {
    HKEY k = nullptr;
    ASSERT_EQ(
        RegCreateKeyExA(racine, kCleWsh, 0, nullptr, 0, KEY_WRITE | vue, nullptr, &k, nullptr),
        ERROR_SUCCESS);
    RegSetValueExA(k, nom, 0, type, reinterpret_cast<const BYTE*>(octets.data()),
                   static_cast<DWORD>(octets.size()));
    RegCloseKey(k);
}

void EffacerValeur(HKEY racine, const char* nom, REGSAM vue) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(racine, kCleWsh, 0, KEY_WRITE | vue, &k) != ERROR_SUCCESS) return;
    RegDeleteValueA(k, nom);
    RegCloseKey(k);
}

// What the switch tests leave: both hosts on, no lock, no value of the user's.
struct InterrupteurRemisEnEtat {
    ~InterrupteurRemisEnEtat() {
        for (REGSAM vue : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
            PoserSz(kCleWsh, "Enabled", "1", vue);
            EffacerValeur(HKEY_LOCAL_MACHINE, "IgnoreUserSettings", vue);
        }
        EffacerValeur(HKEY_CURRENT_USER, "Enabled", 0);
    }
};

// The user's own Enabled undoes a view's off unless that view's lock is set;
// the switch writes Enabled and the lock in both views, and removes the lock
// from both.
TEST_F(Wow64, InterrupteurVerrouilleLesDeuxVues) {
    EcrireFichier(inst_.liste, "");
    const InterrupteurRemisEnEtat remise;
    const DWORD zero = 0, un = 1;
    const std::string dwordZero(reinterpret_cast<const char*>(&zero), 4);
    const std::string dwordUn(reinterpret_cast<const char*>(&un), 4);
    for (REGSAM vue : {KEY_WOW64_64KEY, KEY_WOW64_32KEY})
        PoserValeur(HKEY_LOCAL_MACHINE, "Enabled", REG_DWORD, dwordZero, vue);
    PoserValeur(HKEY_CURRENT_USER, "Enabled", REG_DWORD, dwordUn, 0);
    struct Cas {
        const char* nom;
        bool verrou64, verrou32;
        const wchar_t* texte;
    } const cas[] = {
        {"sans verrou", false, false, L"WSH est activé"},
        // The 32-bit host still obeys the user.
        {"verrou 64 bits seul", true, false, L"WSH est activé"},
        {"verrou 32 bits seul", false, true, L"WSH est activé"},
        {"deux verrous", true, true, L"WSH est désactivé"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        for (const auto& [vue, verrou] :
             {std::pair{KEY_WOW64_64KEY, c.verrou64}, std::pair{KEY_WOW64_32KEY, c.verrou32}}) {
            if (verrou) {
                PoserValeur(HKEY_LOCAL_MACHINE, "IgnoreUserSettings", REG_DWORD, dwordUn, vue);
            } else {
                EffacerValeur(HKEY_LOCAL_MACHINE, "IgnoreUserSettings", vue);
            }
        }
        Processus p;
        HWND config = Reglages(p);
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(Texte(GetDlgItem(config, ids::kEtatWSH)), c.texte);
        PostMessageW(config, WM_CLOSE, 0, 0);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
    }

    // Off as an older version left it, the user's 1 winning: a click locks
    // both views, the next one unlocks both.
    for (REGSAM vue : {KEY_WOW64_64KEY, KEY_WOW64_32KEY})
        EffacerValeur(HKEY_LOCAL_MACHINE, "IgnoreUserSettings", vue);
    Processus p;
    HWND config = Reglages(p);
    ASSERT_NE(config, nullptr);
    HWND etat = GetDlgItem(config, ids::kEtatWSH);
    ASSERT_EQ(Texte(etat), L"WSH est activé");
    const struct {
        const char *enabled, *verrou;
        const wchar_t* texte;
    } pas[] = {
        {"0", "1", L"WSH est désactivé"},
        {"1", "(absent)", L"WSH est activé"},
    };
    for (const auto& e : pas) {
        SCOPED_TRACE(e.enabled);
        Cliquer(GetDlgItem(config, ids::kChangeWSH));
        auto tenu = [&] {
            for (REGSAM vue : {KEY_WOW64_64KEY, KEY_WOW64_32KEY})
                if (LireSz(HKEY_LOCAL_MACHINE, kCleWsh, "Enabled", vue) != e.enabled ||
                    LireSz(HKEY_LOCAL_MACHINE, kCleWsh, "IgnoreUserSettings", vue) != e.verrou)
                    return false;
            return Texte(etat) == e.texte;
        };
        EXPECT_TRUE(Attendre(tenu, kDelai));
        for (REGSAM vue : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
            EXPECT_EQ(LireSz(HKEY_LOCAL_MACHINE, kCleWsh, "Enabled", vue), e.enabled) << vue;
            EXPECT_EQ(LireSz(HKEY_LOCAL_MACHINE, kCleWsh, "IgnoreUserSettings", vue), e.verrou)
                << vue;
        }
        EXPECT_EQ(Texte(etat), e.texte);
    }
    PostMessageW(config, WM_CLOSE, 0, 0);
    EXPECT_EQ(AttendreFin(p, kDelai), 0u);
}

TEST_F(Wow64, CrochetsVusDesDeuxVuesEtInterceptionParLeShell64Bits) {
    Processus p;
    HWND config = Reglages(p);  // first run: hooks installed
    ASSERT_NE(config, nullptr);
    PostMessageW(config, WM_CLOSE, 0, 0);
    ASSERT_EQ(AttendreFin(p, kDelai), 0u);
    // The script types are shared between the views.
    for (REGSAM vue : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        EXPECT_EQ(LireSz(HKEY_CLASSES_ROOT, "VBSFile\\Shell", "", vue), "Warn") << vue;
        EXPECT_EQ(LireSz(HKEY_CLASSES_ROOT, "JSFile\\Shell\\Warn\\Command", "", vue),
                  "\"" + inst_.exe + "\" %1")
            << vue;
    }

    // Opened by a 64-bit program, as the 64-bit desktop does.
    const std::string marqueur = dossier_ + "\\architecture.txt";
    const std::string autorise = dossier_ + "\\autorise.vbs";
    const std::string bloque = dossier_ + "\\bloque.vbs";
    EcrireFichier(autorise, ScriptArchitecture(marqueur));
    EcrireFichier(bloque, ScriptArchitecture(marqueur));
    EcrireFichier(inst_.liste, "\"" + autorise + "\"\r\n");
    const std::string ouvrir64 =
        ProgrammeConstruit().substr(0, ProgrammeConstruit().size() - 12) + "ouvrir64.exe";
    {
        const Processus o = Lancer(ouvrir64, autorise);
        EXPECT_EQ(AttendreFin(o, kDelai), 0u);
        ASSERT_TRUE(AttendreFichier(marqueur, kDelai));
        std::string architecture;
        LireFichier(marqueur, architecture);
        EXPECT_EQ(architecture, "AMD64");
    }
    DeleteFileA(marqueur.c_str());
    {
        const Processus o = Lancer(ouvrir64, bloque);
        EXPECT_EQ(AttendreFin(o, kDelai), 0u);
        HWND banniere = nullptr;
        EXPECT_TRUE(Attendre(
            [&] {
                return (banniere = FindWindowW(VELDORIN_CLASSE_SPLASH, nullptr)) != nullptr &&
                       IsWindowVisible(banniere);
            },
            kDelai));
        EXPECT_FALSE(AttendreFichier(marqueur, 1500));
        if (banniere != nullptr) PostMessageW(banniere, WM_CHAR, 27, 0);
        EXPECT_TRUE(Attendre(
            [&] { return FindWindowW(VELDORIN_CLASSE_SPLASH, nullptr) == nullptr; }, kDelai));
    }

    // Restore, seen from both views.
    HWND reglages = Reglages(p);
    ASSERT_NE(reglages, nullptr);
    Cliquer(GetDlgItem(reglages, ids::kDesinstaller));
    EXPECT_EQ(AttendreFin(p, kDelai), 0u);
    for (REGSAM vue : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        EXPECT_EQ(LireSz(HKEY_CLASSES_ROOT, "VBSFile\\Shell", "", vue), "Open") << vue;
        EXPECT_TRUE(Attendre(
            [&] {
                return LireSz(HKEY_CLASSES_ROOT, "VBSFile\\Shell\\Warn\\Command", "", vue) ==
                       "(absent)";
            },
            kDelai))
            << vue;
    }
}

// The Office keys of the current user and Excel's version class are one key for
// both views: what a 64-bit Office writes is what the program shows.
TEST_F(Wow64, ClesOfficePartageesEntreLesVues) {
    EcrireFichier(inst_.liste, "");
    const char* securite = "SOFTWARE\\Microsoft\\Office\\12.0\\Word\\Security";
    ValeurTemporaire curVer(HKEY_CLASSES_ROOT, "Excel.Application\\CurVer", "");
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Excel.Application\\CurVer", 0, nullptr, 0,
                              KEY_WRITE | KEY_WOW64_64KEY, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(k, "", 0, REG_SZ, reinterpret_cast<const BYTE*>("Excel.Application.12"), 21);
    RegCloseKey(k);
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, securite, 0, nullptr, 0,
                              KEY_WRITE | KEY_WOW64_64KEY, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    const DWORD moyen = 3;
    RegSetValueExA(k, "VBAWarnings", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&moyen), 4);
    RegCloseKey(k);
    EXPECT_EQ(LireSz(HKEY_CLASSES_ROOT, "Excel.Application\\CurVer", "", KEY_WOW64_32KEY),
              "Excel.Application.12");

    Processus p;
    HWND config = Reglages(p);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(Texte(GetDlgItem(config, ids::kLibWord)), L"Word - moyen !");
    PostMessageW(config, WM_CLOSE, 0, 0);
    EXPECT_EQ(AttendreFin(p, kDelai), 0u);
    RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Office");
}

// The silent switches in WoW64: /wsh writes both views and says so only when
// each holds the state; /installer and /verifier see the same shared types.
TEST_F(Wow64, InterrupteursSurLesDeuxVues) {
    for (const auto& [texte, valeur] :
         {std::pair{"/wsh desactiver", "0"}, std::pair{"/wsh activer", "1"}}) {
        const Processus w = Lancer(inst_.exe, texte);
        EXPECT_EQ(AttendreFin(w, kDelai * 2), 0u) << texte;
        for (REGSAM vue : {KEY_WOW64_64KEY, KEY_WOW64_32KEY})
            EXPECT_EQ(LireSz(HKEY_LOCAL_MACHINE, kCleWsh, "Enabled", vue), valeur)
                << texte << " " << vue;
    }
    // One view left off by hand: activer puts it right, and only then says 0.
    PoserSz(kCleWsh, "Enabled", "0", KEY_WOW64_32KEY);
    {
        const Processus w = Lancer(inst_.exe, "/wsh activer");
        EXPECT_EQ(AttendreFin(w, kDelai * 2), 0u);
    }
    EXPECT_EQ(LireSz(HKEY_LOCAL_MACHINE, kCleWsh, "Enabled", KEY_WOW64_32KEY), "1");

    DeleteFileA(inst_.liste.c_str());
    const Processus i = Lancer(inst_.exe, "/installer");
    ASSERT_EQ(AttendreFin(i, kDelai), 0u);
    for (REGSAM vue : {KEY_WOW64_64KEY, KEY_WOW64_32KEY})
        EXPECT_EQ(LireSz(HKEY_CLASSES_ROOT, "VBSFile\\Shell", "", vue), "Warn") << vue;
    const Processus v = Lancer(inst_.exe, "/verifier");
    EXPECT_EQ(AttendreFin(v, kDelai), 0u);
}

}  // namespace
}  // namespace veldorin::test
