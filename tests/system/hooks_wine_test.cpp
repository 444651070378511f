// The hooks on the script types, exercised through the shell as a double-click
// would: ShellExecuteEx with no verb.
#include <gtest/gtest.h>

#include "interception/ids.h"
#include "settings/ids.h"
#include "support/harness.h"

namespace veldorin::test {
namespace {

constexpr DWORD kDelai = 15000;
constexpr const char* kTypes[] = {"JSFile",  "JSEFile", "VBSFile",     "VBEFile",
                                  "WSHFile", "WSFFile", "DocShortcut", "ShellScrap"};

class Crochets : public testing::Test {
protected:
    void SetUp() override {
        dossier_ = NouveauDossier();
        // A folder with blanks, under a root where a planted C:\Program.exe
        // would be started instead of an unquoted command.
        inst_ = test::Installer("C:\\Program Files\\VELDORIN Essai " + std::to_string(GetCurrentProcessId()));
        DeleteFileA(inst_.liste.c_str());
        const std::string temoin = ProgrammeConstruit().substr(0, ProgrammeConstruit().size() - 12) + "temoin.exe";
        ASSERT_TRUE(CopyFileA(temoin.c_str(), "C:\\Program.exe", FALSE));
        DeleteFileA("C:\\Program.exe.ran");
    }
    void TearDown() override {
        DeleteFileA("C:\\Program.exe");
        EXPECT_FALSE(Existe("C:\\Program.exe.ran")) << "a planted C:\\Program.exe was run";
        DeleteFileA("C:\\Program.exe.ran");
    }
    // A first run: the settings window opens and installs the hooks; closed at once.
    void PremierLancement() {
        const Processus p = Lancer(inst_.exe, "");
        HWND config = AttendreFenetre(p.pid, VELDORIN_CLASSE_CONFIG, kDelai);
        ASSERT_NE(config, nullptr);
        PostMessageW(config, WM_CLOSE, 0, 0);
        ASSERT_EQ(AttendreFin(p, kDelai), 0u);
    }
    EtatTypes types_;
    std::string dossier_;
    Installation inst_;
};

TEST_F(Crochets, InstallationPuisOuvertureParLeShellPuisRestauration) {
    PremierLancement();
    for (const char* t : kTypes) {
        EXPECT_EQ(DefautDe(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell"), "Warn") << t;
        EXPECT_EQ(DefautDe(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell\\Warn\\Command"), "\"" + inst_.exe + "\" %1")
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
        EXPECT_TRUE(Attendre([&] { return !CleExiste(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell\\Warn"); }, kDelai))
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
                  L"Impossible d'installer car vous n'avez pas exécuté\r\nce fichu programme en tant qu'Administrateur");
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

}  // namespace
}  // namespace veldorin::test
