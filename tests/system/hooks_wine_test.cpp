// The hooks on the script types, exercised through the shell as a double-click
// would: ShellExecuteEx with no verb.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "interception/elements_splash.h"
#include "protection/installation.h"
#include "settings/elements_fenetres.h"
#include "support/harness.h"
#include "support/parcours_win.h"

namespace veldorin::test {
namespace {

constexpr const char* kTypes[] = {"JSFile",  "JSEFile", "VBSFile",     "VBEFile",
                                  "WSHFile", "WSFFile", "DocShortcut", "ShellScrap"};

class Crochets : public testing::Test {
  protected:
    void SetUp() override {
        dossier_ = NouveauDossier();
        // A folder with blanks, under a root where a planted C:\Program.exe
        // would be started instead of an unquoted command.
        inst_ = test::Installer("C:\\Program Files\\VELDORIN Essai " +
                                std::to_string(GetCurrentProcessId()));
        DeleteFileA(inst_.liste.c_str());
        const std::string temoin =
            ProgrammeConstruit().substr(0, ProgrammeConstruit().size() - 12) + "temoin.exe";
        ASSERT_TRUE(CopyFileA(temoin.c_str(), "C:\\Program.exe", FALSE));
        DeleteFileA("C:\\Program.exe.ran");
    }
    void TearDown() override {
        DeleteFileA("C:\\Program.exe");
        EXPECT_FALSE(Existe("C:\\Program.exe.ran")) << "a planted C:\\Program.exe was run";
        DeleteFileA("C:\\Program.exe.ran");
    }
    void PremierLancement() { ASSERT_TRUE(test::PremierLancement(inst_)); }
    EtatTypes types_;
    std::string dossier_;
    Installation inst_;
};

TEST_F(Crochets, InstallationPuisOuvertureParLeShellPuisRestauration) {
    PremierLancement();
    for (const char* t : kTypes) {
        EXPECT_EQ(DefautDe(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell"), "Warn") << t;
        EXPECT_EQ(DefautDe(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell\\Warn\\Command"),
                  "\"" + inst_.exe + "\" %1")
            << t;
    }

    const std::string marqueur = dossier_ + "\\marqueur.txt";
    const std::string liste = dossier_ + "\\Mes Scripts\\autorise.vbs";
    const std::string bloque = dossier_ + "\\Mes Scripts\\bloque.vbs";
    EcrireFichier(liste, ScriptVbs(marqueur));
    EcrireFichier(bloque, ScriptVbs(marqueur));
    EcrireFichier(inst_.liste, "\"" + liste + "\"\r\n");

    {
        const Processus p = Ouvrir(liste);
        EXPECT_TRUE(AttendreFichier(marqueur, kDelai)) << "the listed script runs";
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
    }
    DeleteFileA(marqueur.c_str());
    {
        const Processus p = Ouvrir(bloque);
        HWND banniere = AttendreFenetre(p.pid, VELDORIN_CLASSE_SPLASH, kDelai);
        EXPECT_NE(banniere, nullptr) << "the other one is blocked by the program";
        EXPECT_FALSE(AttendreFichier(marqueur, 1500));
        if (banniere != nullptr) PostMessageW(banniere, WM_CHAR, 27, 0);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
    }

    // Uninstall from the settings window.
    const Processus p = Lancer(inst_.exe, "");
    HWND config = AttendreFenetre(p.pid, VELDORIN_CLASSE_CONFIG, kDelai);
    ASSERT_NE(config, nullptr);
    Cliquer(GetDlgItem(config, ids::kDesinstaller));
    EXPECT_EQ(AttendreFin(p, kDelai), 0u);
    EXPECT_FALSE(Existe(inst_.liste));
    for (const char* t : kTypes) {
        EXPECT_EQ(DefautDe(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell"), "Open") << t;
        EXPECT_TRUE(Attendre(
            [&] { return !CleExiste(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell\\Warn"); },
            kDelai))
            << t;
    }
    // Scripts open through the system's own verb again.
    const Processus script = Ouvrir(bloque);
    EXPECT_TRUE(AttendreFichier(marqueur, kDelai));
    Terminer(script);
}

TEST_F(Crochets, SansDroitsMessagePuisNouveauPremierLancement) {
    {
        const SansDroits sansDroits;
        const Processus p = Lancer(inst_.exe, "");
        HWND boite = nullptr;
        ASSERT_TRUE(Attendre([&] { return (boite = BoiteDeMessage(p.pid)) != nullptr; }, kDelai));
        EXPECT_EQ(Texte(boite), L"Hmm.. ça commence bien!");
        EXPECT_EQ(TextesDe(boite),
                  L"Impossible d'installer car vous n'avez pas exécuté\r\nce fichu programme en "
                  L"tant qu'Administrateur");
        EXPECT_TRUE(GetWindowLongW(boite, GWL_STYLE) & WS_VISIBLE);
        PostMessageW(boite, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
        EXPECT_FALSE(Existe(inst_.liste));
    }
    // With the rights back, the next start is a first run again.
    const Processus p = Lancer(inst_.exe, "");
    HWND config = AttendreFenetre(p.pid, VELDORIN_CLASSE_CONFIG, kDelai);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(Texte(GetDlgItem(config, ids::kSpeech)).substr(0, 11), L"Bienvenue !");
    EXPECT_EQ(DefautDe(HKEY_CLASSES_ROOT, "VBSFile\\Shell"), "Warn");
    PostMessageW(config, WM_CLOSE, 0, 0);
    EXPECT_EQ(AttendreFin(p, kDelai), 0u);
}

// What a type holds of the hooks, to tell whether a failed installation left
// it as it found it.
struct EtatType {
    bool type, shell, warn;
    std::string verbe, commande;
    bool operator==(const EtatType&) const = default;
};
void PrintTo(const EtatType& e, std::ostream* os) {
    *os << (e.type ? "type" : "no type") << (e.shell ? ", Shell" : ", no Shell")
        << (e.warn ? ", Warn" : ", no Warn") << ", verb \"" << e.verbe << "\", command \""
        << e.commande << "\"";
}
EtatType EtatDe(const std::string& t) {
    return {CleExiste(HKEY_CLASSES_ROOT, t), CleExiste(HKEY_CLASSES_ROOT, t + "\\Shell"),
            CleExiste(HKEY_CLASSES_ROOT, t + "\\Shell\\Warn"),
            DefautDe(HKEY_CLASSES_ROOT, t + "\\Shell"),
            DefautDe(HKEY_CLASSES_ROOT, t + "\\Shell\\Warn\\Command")};
}

// One type whose default verb cannot be set while its Warn command can: the
// installation fails as a whole, and the types it had already hooked are put
// back as they were.
TEST_F(Crochets, TypeQuiNePeutPasEtreAccrocheFaitEchouerToutLInstallation) {
    struct Cas {
        const char* nom;
        const char* verrouille;
        bool ancienCrochet;  // JSEFile hooked beforehand by a copy kept elsewhere
    };
    const Cas cas[] = {
        {"first type", "JSFile", false},
        {"a middle type", "VBSFile", false},
        {"the last type, unknown to this system", "ShellScrap", false},
        {"a type hooked by another copy", "WSFFile", true},
    };
    // As on Windows, JSFile has its Shell key before anything runs (the rights
    // probe would otherwise make it, and it is no part of the installation).
    ValeurTemporaire js(HKEY_CLASSES_ROOT, "JSFile\\Shell\\Open\\Command", "");
    js.Ecrire(REG_EXPAND_SZ, std::string(kCommandeWindows) + '\0');
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::optional<ValeurTemporaire> ancienVerbe, ancienneCommande;
        if (c.ancienCrochet) {
            ancienVerbe.emplace(HKEY_CLASSES_ROOT, "JSEFile\\Shell", "");
            ancienneCommande.emplace(HKEY_CLASSES_ROOT, "JSEFile\\Shell\\Warn\\Command", "");
            ancienVerbe->Ecrire(REG_SZ, std::string("Warn") + '\0');
            ancienneCommande->Ecrire(REG_SZ, std::string("C:\\Ailleurs\\veldorin.exe %1") + '\0');
        }
        // Write access only: the Warn command under it can be made, but the
        // key does not open for the default verb.
        const CleVerrouillee verrou(HKEY_CLASSES_ROOT, std::string(c.verrouille) + "\\Shell",
                                    KEY_WRITE);
        std::vector<EtatType> avant;
        for (const char* t : kTypes) avant.push_back(EtatDe(t));
        DeleteFileA(inst_.liste.c_str());

        const Processus p = Lancer(inst_.exe, "");
        HWND boite = nullptr;
        ASSERT_TRUE(Attendre([&] { return (boite = BoiteDeMessage(p.pid)) != nullptr; }, kDelai));
        EXPECT_EQ(Texte(boite), L"Hmm.. ça commence bien!");
        EXPECT_EQ(TextesDe(boite),
                  L"Impossible d'installer car vous n'avez pas exécuté\r\nce fichu programme en "
                  L"tant qu'Administrateur");
        EXPECT_EQ(FenetreVisible(p.pid, VELDORIN_CLASSE_CONFIG), nullptr);
        // Already put back while the message shows.
        for (size_t i = 0; i < std::size(kTypes); ++i)
            EXPECT_EQ(EtatDe(kTypes[i]), avant[i]) << kTypes[i];
        PostMessageW(boite, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u) << "one message, then the end";
        EXPECT_FALSE(Existe(inst_.liste));
        for (size_t i = 0; i < std::size(kTypes); ++i) {
            EXPECT_EQ(EtatDe(kTypes[i]), avant[i]) << kTypes[i];
            if (!c.ancienCrochet) {
                EXPECT_NE(DefautDe(HKEY_CLASSES_ROOT, std::string(kTypes[i]) + "\\Shell"), "Warn")
                    << kTypes[i];
            }
        }
    }
}

// An account with classes of its own, seen first through the merged view:
// played here by mapping HKEY_CLASSES_ROOT onto this account's classes for
// this process, as Wine 8's view does not merge them. The installation writes
// the machine's classes, whatever that view shows.
TEST_F(Crochets, LInstallationAccrocheLesClassesDeLaMachinePasCellesDuCompte) {
    const std::string donnees = NouveauDossier("-donnees");
    const VariableTemporaire programData("ProgramData", donnees);
    std::vector<std::string> propres;  // the account's type keys this test makes
    for (const char* t : kTypes)
        if (!CleExiste(HKEY_CURRENT_USER, std::string("Software\\Classes\\") + t))
            propres.push_back(std::string("Software\\Classes\\") + t);
    ValeurTemporaire propre(HKEY_CURRENT_USER, "Software\\Classes\\VBSFile\\Shell", "");
    propre.Ecrire(REG_SZ, std::string("Open", 5));
    HKEY classes = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Classes", 0, KEY_ALL_ACCESS, &classes),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, classes), ERROR_SUCCESS);
    const Reglage r = InstallerProtection();
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    RegCloseKey(classes);
    EXPECT_EQ(r, Reglage::Fait);
    for (const char* t : kTypes) {
        const std::string type(t);
        EXPECT_EQ(DefautDe(HKEY_LOCAL_MACHINE, "Software\\Classes\\" + type + "\\Shell"), "Warn")
            << t;
        EXPECT_EQ(
            DefautDe(HKEY_LOCAL_MACHINE, "Software\\Classes\\" + type + "\\Shell\\Warn\\Command"),
            CommandeDuProgramme())
            << t;
        EXPECT_FALSE(CleExiste(HKEY_CURRENT_USER, "Software\\Classes\\" + type + "\\Shell\\Warn"))
            << t;
    }
    EXPECT_EQ(DefautDe(HKEY_CURRENT_USER, "Software\\Classes\\VBSFile\\Shell"), "Open");
    EXPECT_EQ(RetirerProtection(), Reglage::Fait);
    for (const std::string& cle : propres) RegDeleteTreeA(HKEY_CURRENT_USER, cle.c_str());
}

}  // namespace
}  // namespace veldorin::test
