// The silent switches played end to end on a copy of the program: their exit
// codes, what they change, and that none of them shows a window or waits.
#include <windows.h>
#include <gtest/gtest.h>
#include <sddl.h>

#include <memory>

#include "interception/elements_splash.h"
#include "settings/elements_fenetres.h"
#include "support/harness.h"
#include "system/sha256.h"
#include "system/texte_win.h"

namespace veldorin::test {
namespace {

// A switch may run reg several times: given longer than a window to show.
constexpr DWORD kDelaiInterrupteur = 20000;
constexpr const char* kTypes[] = {"JSFile",  "JSEFile", "VBSFile",     "VBEFile",
                                  "WSHFile", "WSFFile", "DocShortcut", "ShellScrap"};
constexpr char kCleWsh[] = "Software\\Microsoft\\Windows Script Host\\Settings";
constexpr char kCleSource[] =
    "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\VELDORIN";

class Interrupteurs : public testing::Test {
  protected:
    void SetUp() override {
        dossier_ = NouveauDossier();
        inst_ = test::Installer(dossier_ + "\\Programme");
        DeleteFileA(inst_.liste.c_str());
        // Windows gives the type an open command; a bare prefix does not.
        ouvrirJs_.Ecrire(REG_EXPAND_SZ, kCommandeWindows);
    }
    // The switch, ended in time and without a window: the exit code.
    DWORD Jouer(const std::string& texte) {
        const Processus p = Lancer(inst_.exe, texte);
        const DWORD code = AttendreFin(p, kDelaiInterrupteur);
        EXPECT_NE(code, static_cast<DWORD>(STILL_ACTIVE))
            << texte << ": still running (a window, a message box?)";
        if (code == STILL_ACTIVE) {
            EXPECT_EQ(FenetreDe(p.pid, VELDORIN_CLASSE_CONFIG), nullptr) << texte;
            EXPECT_EQ(BoiteDeMessage(p.pid), nullptr) << texte;
        }
        return code;
    }
    std::string Liste() {
        std::string octets;
        return LireFichier(inst_.liste, octets) ? octets : "(absente)";
    }
    std::string Commande() const { return "\"" + inst_.exe + "\" %1"; }
    // Every type hooked to this copy.
    void AttendreCrochets() {
        for (const char* t : kTypes) {
            EXPECT_EQ(DefautDe(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell"), "Warn") << t;
            EXPECT_EQ(DefautDe(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell\\Warn\\Command"),
                      Commande())
                << t;
        }
    }
    std::vector<std::string> Verbes() {
        std::vector<std::string> v;
        for (const char* t : kTypes)
            v.push_back(DefautDe(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell"));
        return v;
    }

    // The installation's registrations, as the registry and the folder show
    // them.
    void AttendreEnregistrement() {
        EXPECT_EQ(TexteDe(HKEY_LOCAL_MACHINE, kCleSource, "EventMessageFile"), inst_.exe);
        EXPECT_EQ(TexteDe(HKEY_LOCAL_MACHINE, kCleSource, "TypesSupported"), "\x07")
            << "a REG_DWORD 7";
        const DWORD attributs = GetFileAttributesA(journal_.c_str());
        ASSERT_NE(attributs, INVALID_FILE_ATTRIBUTES) << journal_ << " not made";
        EXPECT_TRUE(attributs & FILE_ATTRIBUTE_DIRECTORY);
        EXPECT_TRUE(ProprietaireSur(journal_));
        EXPECT_FALSE(AutruiPeutModifier(journal_));
    }

    EtatTypes types_;
    ValeurTemporaire ouvrirJs_{HKEY_CLASSES_ROOT, "JSFile\\Shell\\Open\\Command", ""};
    std::string dossier_;
    Installation inst_;
    // A machine of its own: its %ProgramData%, and no event source yet.
    std::string donnees_ = NouveauDossier("-donnees");
    VariableTemporaire programData_{"ProgramData", donnees_};
    std::string journal_ = donnees_ + "\\VELDORIN";
    bool sansSource_ = RegDeleteKeyA(HKEY_LOCAL_MACHINE, kCleSource) != 5;
};

TEST_F(Interrupteurs, InstallerSurUnePremiereMachinePuisVerifierPuisDesinstaller) {
    ASSERT_TRUE(sansSource_);
    ASSERT_FALSE(Existe(journal_));
    ASSERT_EQ(Jouer("/installer"), 0u);
    EXPECT_EQ(Liste(), "") << "the empty whitelist of a first run";
    AttendreCrochets();
    AttendreEnregistrement();
    EXPECT_EQ(Jouer("/verifier"), 0u);
    // Run again, as an upgrade or a repair does: nothing changes.
    EcrireFichier(inst_.liste, "\"C:\\scripts\\a.vbs\"\r\n");
    ASSERT_EQ(Jouer("/INSTALLER"), 0u);
    EXPECT_EQ(Liste(), "\"C:\\scripts\\a.vbs\"\r\n");
    AttendreCrochets();
    AttendreEnregistrement();

    ASSERT_EQ(Jouer("/desinstaller"), 0u);
    EXPECT_EQ(Liste(), "(absente)");
    EXPECT_FALSE(CleExiste(HKEY_LOCAL_MACHINE, kCleSource));
    EXPECT_TRUE(Existe(journal_)) << "the journal is the machine's history: it stays";
    for (const char* t : kTypes)
        EXPECT_EQ(DefautDe(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell"), "Open") << t;
    EXPECT_TRUE(Attendre([] { return !CleExiste(HKEY_CLASSES_ROOT, "JSFile\\Shell\\Warn"); },
                         kDelaiInterrupteur));
    // .js (bit 0) and .vbs (bit 2) run their host again.
    const DWORD masque = Jouer("/verifier");
    EXPECT_EQ(masque & 0b101u, 0b101u) << masque;
    EXPECT_EQ(masque & ~0xFFu, 0u) << masque;
}

// A folder made before the installation, open to everyone: its rights are
// the journal's once /installer has run.
TEST_F(Interrupteurs, InstallerRedonneSesDroitsAuDossierDuJournal) {
    ASSERT_TRUE(CreateDirectoryA(journal_.c_str(), nullptr));
    PSECURITY_DESCRIPTOR sd = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(
        "D:(A;OICI;FA;;;WD)", SDDL_REVISION_1, &sd, nullptr));
    ASSERT_TRUE(SetFileSecurityA(journal_.c_str(), DACL_SECURITY_INFORMATION, sd));
    LocalFree(sd);
    ASSERT_TRUE(AutruiPeutModifier(journal_));
    ASSERT_EQ(Jouer("/installer"), 0u);
    AttendreEnregistrement();
}

// The installing account's own class for a type takes no hook: the machine's
// does, where every account reads it.
TEST_F(Interrupteurs, LesCrochetsVontDansLesClassesDeLaMachine) {
    const std::string utilisateur = "Software\\Classes\\VBSFile";
    ASSERT_FALSE(CleExiste(HKEY_CURRENT_USER, utilisateur));
    ValeurTemporaire propre(HKEY_CURRENT_USER, utilisateur + "\\Shell", "");
    propre.Ecrire(REG_SZ, std::string("Open", 5));
    ASSERT_EQ(Jouer("/installer"), 0u);
    EXPECT_EQ(DefautDe(HKEY_LOCAL_MACHINE, "Software\\Classes\\VBSFile\\Shell"), "Warn");
    EXPECT_EQ(DefautDe(HKEY_LOCAL_MACHINE, "Software\\Classes\\VBSFile\\Shell\\Warn\\Command"),
              Commande());
    EXPECT_EQ(DefautDe(HKEY_CURRENT_USER, utilisateur + "\\Shell"), "Open");
    EXPECT_FALSE(CleExiste(HKEY_CURRENT_USER, utilisateur + "\\Shell\\Warn"));
    ASSERT_EQ(Jouer("/desinstaller"), 0u);
    EXPECT_EQ(DefautDe(HKEY_CURRENT_USER, utilisateur + "\\Shell"), "Open");
    RegDeleteTreeA(HKEY_CURRENT_USER, utilisateur.c_str());
}

// A machine hardened with Edit as the default verb gets it back at the
// removal; what was kept is checked before it is put back.
TEST_F(Interrupteurs, DesinstallerRemetLeVerbeParDefautDAvant) {
    const std::string machine = "Software\\Classes\\";
    struct Type {
        const char* nom;
        const char* avant;  // nullptr: left as the prefix has it
        const char* garde;  // forged after /installer; "" removed (an older version's hook)
        const char* apres;
    } const types[] = {
        {"VBSFile", "Edit", nullptr, "Edit"},
        {"JSEFile", "edit", nullptr, "edit"},
        {"VBEFile", "Edit", "..\\..\\Edit", "Open"},
        {"WSFFile", "Edit", "C:\\x.exe", "Open"},
        {"WSHFile", "Edit", "", "Open"},
        {"JSFile", nullptr, nullptr, "Open"},
    };
    std::vector<std::unique_ptr<ValeurTemporaire>> verbes;
    for (const Type& t : types) {
        if (t.avant == nullptr) continue;
        verbes.push_back(std::make_unique<ValeurTemporaire>(HKEY_LOCAL_MACHINE,
                                                            machine + t.nom + "\\Shell", ""));
        verbes.back()->Ecrire(REG_SZ, std::string(t.avant) + '\0');
    }
    ASSERT_EQ(Jouer("/installer"), 0u);
    // Run again, as a repair of the package does: what was kept stays.
    ASSERT_EQ(Jouer("/installer"), 0u);
    AttendreCrochets();
    for (const Type& t : types) {
        if (t.garde == nullptr) continue;
        const std::string warn = machine + t.nom + "\\Shell\\Warn";
        HKEY cle = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, warn.c_str(), 0, KEY_SET_VALUE, &cle),
                  ERROR_SUCCESS);
        if (*t.garde == '\0')
            RegDeleteValueA(cle, "VerbeOrigine");
        else
            RegSetValueExA(cle, "VerbeOrigine", 0, REG_SZ, reinterpret_cast<const BYTE*>(t.garde),
                           static_cast<DWORD>(strlen(t.garde) + 1));
        RegCloseKey(cle);
    }
    ASSERT_EQ(Jouer("/desinstaller"), 0u);
    for (const Type& t : types)
        EXPECT_EQ(DefautDe(HKEY_LOCAL_MACHINE, machine + t.nom + "\\Shell"), t.apres) << t.nom;
}

TEST_F(Interrupteurs, VerifierDitQuelTypeNEstPasProtege) {
    ASSERT_EQ(Jouer("/installer"), 0u);
    {
        // VBSFile (bit 2) sent back to its host, by hand.
        ValeurTemporaire verbe(HKEY_CLASSES_ROOT, "VBSFile\\Shell", "");
        verbe.Ecrire(REG_SZ, std::string("Open", 5));
        EXPECT_EQ(Jouer("/verifier"), 0b100u);
    }
    EXPECT_EQ(Jouer("/verifier"), 0u);
    // Another copy of the program is not this one: all its hooks point elsewhere.
    const Installation autre = test::Installer(dossier_ + "\\Autre");
    EcrireFichier(autre.liste, "");
    const Processus p = Lancer(autre.exe, "/verifier");
    const DWORD masque = AttendreFin(p, kDelaiInterrupteur);
    EXPECT_EQ(masque & 0b101u, 0b101u) << masque;
}

TEST_F(Interrupteurs, DesinstallerGarderListePourUneMiseAJour) {
    ASSERT_EQ(Jouer("/installer"), 0u);
    EcrireFichier(inst_.liste, "\"C:\\scripts\\a.vbs\"\r\n");
    ASSERT_EQ(Jouer("/desinstaller /garder-liste"), 0u);
    EXPECT_EQ(Liste(), "\"C:\\scripts\\a.vbs\"\r\n");
    for (const char* t : kTypes)
        EXPECT_EQ(DefautDe(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell"), "Open") << t;
}

TEST_F(Interrupteurs, SansDroitsCinqEtRienDeFaitNiDeMessage) {
    const std::vector<std::string> avant = Verbes();
    {
        SansDroits sansDroits;
        EXPECT_EQ(Jouer("/installer"), 5u);
        EXPECT_EQ(Liste(), "(absente)") << "the list it made is forgotten";
        EXPECT_EQ(Verbes(), avant);
        // A list that was there before is the user's: kept.
        EcrireFichier(inst_.liste, "\"C:\\scripts\\a.vbs\"\r\n");
        EXPECT_EQ(Jouer("/installer"), 5u);
        EXPECT_EQ(Liste(), "\"C:\\scripts\\a.vbs\"\r\n");
        EXPECT_EQ(Verbes(), avant);
    }
    ASSERT_EQ(Jouer("/installer"), 0u);
    {
        SansDroits sansDroits;
        EXPECT_EQ(Jouer("/desinstaller"), 5u);
        EXPECT_EQ(Liste(), "\"C:\\scripts\\a.vbs\"\r\n") << "kept for the rolled back removal";
    }
    AttendreCrochets();
}

TEST_F(Interrupteurs, UnDossierALaPlaceDeLaListe) {
    ASSERT_TRUE(CreateDirectoryA(inst_.liste.c_str(), nullptr));
    const std::vector<std::string> avant = Verbes();
    EXPECT_EQ(Jouer("/installer"), 4u);
    EXPECT_EQ(Verbes(), avant);
    EXPECT_EQ(Jouer("/ajouter \"C:\\a.vbs\""), 3u);
    RemoveDirectoryA(inst_.liste.c_str());
}

// /ajouter /empreinte pins the entry to the file's content, and a second one
// to its new content; every other line stays as it was, byte for byte.
TEST_F(Interrupteurs, AjouterAvecEmpreinte) {
    const std::string script = dossier_ + "\\inventaire.vbs";
    EcrireFichier(script, "WScript.Echo 1\r\n");
    const std::string autres = "\"C:\\a.vbs\" sha256=" + std::string(64, 'A') +
                               "\r\n\"C:\\x\\*\"\r\n\"C:\\b.vbs\"\tnote\r\n";
    EcrireFichier(inst_.liste, autres);
    ASSERT_EQ(Jouer("/ajouter \"" + script + "\" /empreinte"), 0u);
    EXPECT_EQ(Liste(),
              autres + "\"" + script + "\" sha256=" + Sha256Hexa("WScript.Echo 1\r\n") + "\r\n");
    EXPECT_EQ(Jouer("/ajouter \"" + script + "\" /empreinte"), 0u) << "already so";
    EXPECT_EQ(Jouer("/ajouter \"" + script + "\""), 0u) << "already listed";
    EcrireFichier(script, "WScript.Echo 2\r\n");
    ASSERT_EQ(Jouer("/ajouter \"" + script + "\" /EMPREINTE"), 0u);
    EXPECT_EQ(Liste(),
              autres + "\"" + script + "\" sha256=" + Sha256Hexa("WScript.Echo 2\r\n") + "\r\n")
        << "the pin replaced, not a second entry";
    const std::string avant = Liste();
    EXPECT_EQ(Jouer("/ajouter \"" + dossier_ + "\\absent.vbs\" /empreinte"), 1u);
    EXPECT_EQ(Jouer("/ajouter \"" + script + "\" /empreinte /empreinte"), 2u);
    EXPECT_EQ(Liste(), avant);
    ASSERT_EQ(Jouer("/retirer \"" + script + "\""), 0u);
    EXPECT_EQ(Liste(), autres);
}

TEST_F(Interrupteurs, AjouterEtRetirerUneEntree) {
    const std::string depart = "\"C:\\scripts\\a.vbs\"\r\n";
    EXPECT_EQ(Jouer("/ajouter \"C:\\scripts\\a.vbs\""), 3u) << "no list: not installed";
    EXPECT_EQ(Liste(), "(absente)");
    EcrireFichier(inst_.liste, depart);

    struct Pas {
        const char* texte;
        DWORD code;
        std::string liste;
    };
    const Pas pas[] = {
        {"/ajouter \"C:\\Mes Scripts\\sauve tout.vbs\"", 0,
         depart + "\"C:\\Mes Scripts\\sauve tout.vbs\"\r\n"},
        {"/ajouter \"c:\\mes scripts\\SAUVE TOUT.vbs\"", 0,
         depart + "\"C:\\Mes Scripts\\sauve tout.vbs\"\r\n"},
        {"/ajouter C:\\autre.js", 0,
         depart + "\"C:\\Mes Scripts\\sauve tout.vbs\"\r\n\"C:\\autre.js\"\r\n"},
        {"/retirer \"C:\\SCRIPTS\\A.VBS\"", 0,
         "\"C:\\Mes Scripts\\sauve tout.vbs\"\r\n\"C:\\autre.js\"\r\n"},
        {"/retirer \"C:\\scripts\\a.vbs\"", 0,
         "\"C:\\Mes Scripts\\sauve tout.vbs\"\r\n\"C:\\autre.js\"\r\n"},
        {"/retirer C:\\autre.js", 0, "\"C:\\Mes Scripts\\sauve tout.vbs\"\r\n"},
    };
    for (const Pas& p : pas) {
        EXPECT_EQ(Jouer(p.texte), p.code) << p.texte;
        EXPECT_EQ(Liste(), p.liste) << p.texte;
    }

    // Read-only: the save is refused and the list stays as it is.
    const std::string garde = Liste();
    ASSERT_TRUE(SetFileAttributesA(inst_.liste.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(Jouer("/ajouter \"C:\\b.vbs\""), 4u);
    EXPECT_EQ(Jouer("/retirer \"C:\\Mes Scripts\\sauve tout.vbs\""), 4u);
    SetFileAttributesA(inst_.liste.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Liste(), garde);
}

TEST_F(Interrupteurs, MauvaisArgumentsDeuxEtRienDeChange) {
    const std::vector<std::string> avant = Verbes();
    const char* textes[] = {"/installer maintenant",
                            "/desinstaller /tout",
                            "/desinstaller garder-liste",
                            "/verifier tout",
                            "/ajouter",
                            "/ajouter \"\"",
                            "/ajouter \"C:\\a.vbs",
                            "/ajouter C:\\Mes Scripts\\a.vbs",
                            "/retirer",
                            "/wsh",
                            "/wsh basculer",
                            "/wsh activer maintenant"};
    for (const bool avecListe : {false, true}) {
        if (avecListe) EcrireFichier(inst_.liste, "\"C:\\a.vbs\"\r\n");
        const std::string liste = Liste();
        for (const char* t : textes) {
            EXPECT_EQ(Jouer(t), 2u) << t;
            EXPECT_EQ(Liste(), liste) << t;
            EXPECT_EQ(Verbes(), avant) << t;
        }
    }
}

// A path that only starts with '/' is no switch: as before, no such file, so
// the program ends showing nothing; with no list it is a first run.
TEST_F(Interrupteurs, UnCheminQuiCommenceParUneBarreResteUnChemin) {
    EcrireFichier(inst_.liste, "\"/installer.vbs\"\r\n");
    for (const char* t :
         {"/installer.vbs", "/scripts/a.vbs", "/aide\\x.vbs", "/Mes Scripts\\a.vbs"}) {
        const Processus p = Lancer(inst_.exe, t);
        EXPECT_EQ(AttendreFin(p, kDelaiInterrupteur), 0u) << t;
    }
    DeleteFileA(inst_.liste.c_str());
    const Processus p = Lancer(inst_.exe, "/installer.vbs");
    HWND config = AttendreFenetre(p.pid, VELDORIN_CLASSE_CONFIG, kDelaiInterrupteur);
    EXPECT_NE(config, nullptr) << "a first run, as for any script path";
    if (config != nullptr) PostMessageW(config, WM_CLOSE, 0, 0);
    EXPECT_EQ(AttendreFin(p, kDelaiInterrupteur), 0u);
}

// A typo is an unknown switch, not a script path: on a machine where the
// program never ran it makes no list, no hook and no window; installed, it
// ends with 2 too.
TEST_F(Interrupteurs, InterrupteurInconnuDeuxEtRienDeFait) {
    const std::vector<std::string> avant = Verbes();
    const char* textes[] = {"/instaler",
                            "/INSTALLERX",
                            "/aide",
                            "/?",
                            "/garder-liste",
                            "/d\xe9sinstaller",
                            "/instaler /garder-liste",
                            "/ajoute \"C:\\a.vbs\""};
    for (const bool installe : {false, true}) {
        if (installe) EcrireFichier(inst_.liste, "\"C:\\a.vbs\"\r\n");
        const std::string liste = Liste();
        for (const char* t : textes) {
            EXPECT_EQ(Jouer(t), 2u) << t;
            EXPECT_EQ(Liste(), liste) << t;
            EXPECT_EQ(Verbes(), avant) << t;
        }
    }
}

// /ajouter takes only what can match a script: nothing relative, no folder,
// no wildcard; the line says why, and the list is left as it was.
TEST_F(Interrupteurs, AjouterRefuseUneEntreeQuiNePeutRienNommer) {
    const std::string liste = "\"C:\\scripts\\a.vbs\"\r\n";
    EcrireFichier(inst_.liste, liste);
    const std::string dossier = dossier_ + "\\Scripts";
    ASSERT_TRUE(CreateDirectoryA(dossier.c_str(), nullptr));
    const char* textes[] = {
        "/ajouter a.vbs",          "/ajouter scripts\\a.vbs", "/ajouter \\scripts\\a.vbs",
        "/ajouter C:\\scripts\\",  "/ajouter C:\\s\\*.vbs",   "/ajouter C:\\s\\evil>vbs",
        "/ajouter C:\\s\\a?.vbs",  "/ajouter scripts\\*",     "/ajouter C:\\s\\*\\*",
        "/ajouter \\\\?\\C:\\s\\*"};
    for (const char* t : textes) {
        EXPECT_EQ(Jouer(t), 2u) << t;
        EXPECT_EQ(Liste(), liste) << t;
    }
    // A folder that is there, named without its final '\\'.
    EXPECT_EQ(Jouer("/ajouter \"" + dossier + "\""), 2u) << dossier;
    EXPECT_EQ(Liste(), liste);
    // A folder rule is taken, and taken away.
    EXPECT_EQ(Jouer("/ajouter \"" + dossier + "\\*\""), 0u);
    EXPECT_EQ(Liste(), liste + "\"" + dossier + "\\*\"\r\n");
    EXPECT_EQ(Jouer("/retirer \"" + dossier + "\\*\""), 0u);
    EXPECT_EQ(Liste(), liste);
    // A file is no folder for a rule.
    EXPECT_EQ(Jouer("/ajouter \"" + inst_.exe + "\\*\""), 2u);
    EXPECT_EQ(Liste(), liste);
    // A script not there yet may be listed ahead of its deployment.
    EXPECT_EQ(Jouer("/ajouter \"" + dossier + "\\plus-tard.vbs\""), 0u);
    EXPECT_EQ(Liste(), liste + "\"" + dossier + "\\plus-tard.vbs\"\r\n");
}

TEST_F(Interrupteurs, WshDitSiLeRegistreTientLEtatDemande) {
    ValeurTemporaire enabled(HKEY_LOCAL_MACHINE, kCleWsh, "Enabled");
    ValeurTemporaire verrouUtilisateurs(HKEY_LOCAL_MACHINE, kCleWsh, "IgnoreUserSettings");
    const auto verrouille = [] {
        return RegGetValueA(HKEY_LOCAL_MACHINE, kCleWsh, "IgnoreUserSettings", RRF_RT_ANY, nullptr,
                            nullptr, nullptr) == ERROR_SUCCESS;
    };
    EXPECT_EQ(Jouer("/wsh desactiver"), 0u);
    EXPECT_EQ(TexteDe(HKEY_LOCAL_MACHINE, kCleWsh, "Enabled"), "0");
    EXPECT_EQ(TexteDe(HKEY_LOCAL_MACHINE, kCleWsh, "IgnoreUserSettings"), "1")
        << "off for every user, whatever their own value";
    EXPECT_EQ(Jouer("/wsh activer"), 0u);
    EXPECT_EQ(TexteDe(HKEY_LOCAL_MACHINE, kCleWsh, "Enabled"), "1");
    EXPECT_FALSE(verrouille()) << "the lock goes with the switch";
    {
        CleVerrouillee verrou(HKEY_LOCAL_MACHINE, kCleWsh);
        EXPECT_EQ(Jouer("/wsh desactiver"), 1u) << "reg refused: the host is still on";
    }
    EXPECT_EQ(TexteDe(HKEY_LOCAL_MACHINE, kCleWsh, "Enabled"), "1");
}

// The text of a console's screen, row after row.
std::wstring Ecran(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(console, &info)) return L"(pas de console)";
    std::wstring texte(static_cast<size_t>(info.dwSize.X) * info.dwSize.Y, L' ');
    DWORD lus = 0;
    ReadConsoleOutputCharacterW(console, texte.data(), static_cast<DWORD>(texte.size()),
                                COORD{0, 0}, &lus);
    texte.resize(lus);
    return texte;
}

// A console of the test's own, whose screen it reads; the test's output is
// put back after.
class ConsoleDeTest {
  public:
    ConsoleDeTest() : sorties_{GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_ERROR_HANDLE)} {
        FreeConsole();
        if (!AllocConsole()) return;
        console_ =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    ~ConsoleDeTest() {
        if (console_ != INVALID_HANDLE_VALUE) CloseHandle(console_);
        FreeConsole();
        SetStdHandle(STD_OUTPUT_HANDLE, sorties_[0]);
        SetStdHandle(STD_ERROR_HANDLE, sorties_[1]);
    }
    HANDLE get() const { return console_; }
    // The screen's rows, trailing blanks removed, empty ones left out.
    std::vector<std::wstring> Lignes() const {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        std::vector<std::wstring> lignes;
        if (!GetConsoleScreenBufferInfo(console_, &info)) return lignes;
        const std::wstring texte = Ecran(console_);
        const size_t largeur = static_cast<size_t>(info.dwSize.X);
        for (size_t i = 0; i + largeur <= texte.size(); i += largeur) {
            std::wstring l = texte.substr(i, largeur);
            l.erase(l.find_last_not_of(L' ') + 1);
            if (!l.empty()) lignes.push_back(l);
        }
        return lignes;
    }

  private:
    HANDLE sorties_[2];
    HANDLE console_ = INVALID_HANDLE_VALUE;
};

// Started from a console, a switch says in one line what it did; the test
// gives itself a console of its own and reads its screen.
TEST_F(Interrupteurs, UneLigneSurLaConsoleQuiLaLance) {
    EcrireFichier(inst_.liste, "");
    std::wstring vu;
    {
        const ConsoleDeTest c;
        HANDLE console = c.get();
        ASSERT_NE(console, INVALID_HANDLE_VALUE);
        // The screen reads back what is written to it.
        DWORD ecrits = 0;
        WriteConsoleW(console, L"essai\r\n", 7, &ecrits, nullptr);
        ASSERT_NE(Ecran(console).find(L"essai"), std::wstring::npos)
            << Utf8DepuisLarge(Ecran(console).substr(0, 200));
        struct Ligne {
            const char* texte;
            DWORD code;
            const wchar_t* message;
        };
        const Ligne lignes[] = {
            {"/ajouter \"C:\\Mes Scripts\\\xe9t\xe9.vbs\"", 0,
             L"VELDORIN : « C:\\Mes Scripts\\été.vbs » ajouté à la liste blanche."},
            {"/ajouter \"C:\\Mes Scripts\\\xe9t\xe9.vbs\"", 0,
             L"VELDORIN : « C:\\Mes Scripts\\été.vbs » est déjà dans la liste blanche."},
            {"/wsh", 2, L"VELDORIN : argument inconnu, manquant ou en trop ; rien n'est changé."},
            {"/instaler", 2,
             L"VELDORIN : interrupteur inconnu ; rien n'est changé. Usage : veldorin.exe "
             L"/installer"},
            {"/ajouter scripts\\a.vbs", 2,
             L"VELDORIN : « scripts\\a.vbs » n'est pas un chemin complet (C:\\…\\script.vbs ou "
             L"\\\\serveur\\partage\\…) ; rien n'est changé."},
            {"/ajouter C:\\s\\*.vbs", 2,
             L"VELDORIN : « C:\\s\\*.vbs » contient un caractère interdit dans un nom de "
             L"fichier"},
            {"/ajouter C:\\s\\", 2, L"VELDORIN : « C:\\s\\ » est un dossier"},
            {"/ajouter C:\\s\\*", 0,
             L"VELDORIN : « C:\\s\\* » ajouté à la liste blanche ; règle de dossier : refusé : "
             L"dossier introuvable."},
            {"/retirer C:\\s\\*", 0, L"VELDORIN : « C:\\s\\* » retiré de la liste blanche."},
        };
        for (const Ligne& l : lignes) {
            EXPECT_EQ(Jouer(l.texte), l.code) << l.texte;
            vu = Ecran(console);
            const size_t fin = vu.find_last_not_of(L' ');
            EXPECT_NE(vu.find(l.message), std::wstring::npos)
                << l.texte << "\n"
                << Utf8DepuisLarge(vu.substr(0, fin == std::wstring::npos ? 0 : fin + 1));
        }
    }
    // Without a console the switch still does its work, and shows nothing.
    EXPECT_EQ(Jouer("/retirer \"C:\\Mes Scripts\\\xe9t\xe9.vbs\""), 0u);
    EXPECT_EQ(Liste(), "");
}

// msiexec /x runs /desinstaller in the administrator's console: only its own
// line shows there, none of reg's, and reg has ended when it does.
TEST_F(Interrupteurs, DesinstallerAttendRegSansRienEcrireSurLaConsole) {
    ASSERT_EQ(Jouer("/installer"), 0u);
    std::vector<std::wstring> lignes;
    {
        const ConsoleDeTest c;
        ASSERT_NE(c.get(), INVALID_HANDLE_VALUE);
        ASSERT_EQ(Jouer("/desinstaller"), 0u);
        for (const char* t : kTypes)
            EXPECT_FALSE(CleExiste(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell\\Warn"))
                << t << ": reg had not finished";
        // Anything reg would still write comes within this.
        Sleep(500);
        lignes = c.Lignes();
    }
    std::string vu;
    for (const std::wstring& l : lignes) vu += Utf8DepuisLarge(l) + "\n";
    ASSERT_EQ(lignes.size(), 1u) << vu;
    EXPECT_EQ(lignes[0], L"VELDORIN : paramètres d'origine restaurés, liste blanche supprimée.")
        << vu;
}

}  // namespace
}  // namespace veldorin::test
