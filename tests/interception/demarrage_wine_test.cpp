// Real copies of the program started under Wine for a script: first run,
// allowed, blocked, and the paths that must end with nothing run.
#include <gtest/gtest.h>

#include "interception/elements_splash.h"
#include "settings/elements_fenetres.h"
#include "support/harness.h"
#include "system/chemins_win.h"

namespace veldorin::test {
namespace {

class Demarrage : public testing::Test {
  protected:
    void SetUp() override {
        dossier_ = NouveauDossier();
        inst_ = Installer(dossier_ + "\\Mon Programme");
        scripts_ = dossier_ + "\\Mes Scripts";
        marqueur_ = dossier_ + "\\marqueur.txt";
    }
    std::string Script(const std::string& nom) {
        const std::string chemin = scripts_ + "\\" + nom;
        EcrireFichier(chemin, nom.ends_with(".js") ? ScriptJs(marqueur_) : ScriptVbs(marqueur_));
        return chemin;
    }
    void Lister(const std::string& contenu) { EcrireFichier(inst_.liste, contenu); }

    // The program was started for `texte`, ran the script and ended.
    void AttendreLance(const std::string& texte) {
        const Processus p = Lancer(inst_.exe, texte);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u) << texte;
        EXPECT_TRUE(AttendreFichier(marqueur_, kDelai)) << texte;
        Terminer(p);
    }
    // The program ended without any window and nothing ran.
    void AttendreFinSansRien(const std::string& texte) {
        const Processus p = Lancer(inst_.exe, texte);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u) << texte;
        EXPECT_EQ(FenetreVisible(p.pid, VELDORIN_CLASSE_SPLASH), nullptr);
        Terminer(p);
        EXPECT_FALSE(ScriptLance(p, marqueur_)) << texte;
    }
    // The banner is up, the process stays, nothing ran; Esc ends it.
    void AttendreBloque(const std::string& texte) {
        const Processus p = Lancer(inst_.exe, texte);
        HWND banniere = AttendreFenetre(p.pid, VELDORIN_CLASSE_SPLASH, kDelai);
        EXPECT_NE(banniere, nullptr) << texte;
        EXPECT_EQ(AttendreFin(p, 300), static_cast<DWORD>(STILL_ACTIVE));
        if (banniere != nullptr) {
            wchar_t titre[64] = {};
            GetWindowTextW(banniere, titre, 64);
            EXPECT_STREQ(titre, L" VELDORIN ANTI-SCRIPT");
            PostMessageW(banniere, WM_CHAR, 27, 0);
            EXPECT_EQ(AttendreFin(p, kDelai), 0u);
        }
        Terminer(p);
        // Nothing ran behind the banner, nor once it was gone.
        EXPECT_FALSE(ScriptLance(p, marqueur_)) << texte;
    }

    EtatTypes types_;  // a first run installs the hooks
    std::string dossier_, scripts_, marqueur_;
    Installation inst_;
};

TEST_F(Demarrage, PremierLancementCreeLaListeVideEtNeRegardePasLeScript) {
    const std::string script = Script("a.vbs");
    ASSERT_FALSE(Existe(inst_.liste));
    const Processus p = Lancer(inst_.exe, script);
    HWND config = AttendreFenetre(p.pid, VELDORIN_CLASSE_CONFIG, kDelai);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(FenetreVisible(p.pid, VELDORIN_CLASSE_SPLASH), nullptr);
    HWND splash = FenetreDe(p.pid, VELDORIN_CLASSE_SPLASH);
    EXPECT_EQ(Texte(GetDlgItem(GetDlgItem(splash, ids::kInterceptor), ids::kTips)), L"!");
    EXPECT_EQ(Texte(GetDlgItem(config, ids::kSpeech)).rfind(L"Bienvenue !\r\n\r\n", 0), 0u);
    std::string contenu = "x";
    ASSERT_TRUE(LireFichier(inst_.liste, contenu));
    EXPECT_EQ(contenu, "");
    PostMessageW(config, WM_CLOSE, 0, 0);
    EXPECT_EQ(AttendreFin(p, kDelai), 0u);
    EXPECT_FALSE(ScriptLance(p, marqueur_));
}

TEST_F(Demarrage, ScriptListeLanceParSaFormeLongueCourteOuSaCasse) {
    const std::string script = Script("Sauvegarde du soir.vbs");
    const std::string court = NomCourt(script);
    ASSERT_FALSE(court.empty());
    ASSERT_NE(court, script);
    Lister("\"" + script + "\"\r\n");
    for (const std::string& texte : {script, Majuscules(court), Majuscules(script)}) {
        DeleteFileA(marqueur_.c_str());
        AttendreLance(texte);
    }
    Lister("\"" + Majuscules(court) + "\"\r\n");
    DeleteFileA(marqueur_.c_str());
    AttendreLance(script);
}

TEST_F(Demarrage, ScriptNonListeBloque) {
    const std::string script = Script("a.vbs");
    Lister("\"" + scripts_ + "\\b.vbs\"\r\n\"" + dossier_ + "\\a.vbs\"\r\n");
    AttendreBloque(script);
}

TEST_F(Demarrage, ListeVideBloqueTout) {
    const std::string script = Script("a.vbs");
    Lister("");
    AttendreBloque(script);
}

TEST_F(Demarrage, CheminsSansFichierNonVideFinissentSansRien) {
    const std::string script = Script("a.vbs");
    EcrireFichier(scripts_ + "\\vide.vbs", "");
    CreateDirectoryA((scripts_ + "\\dossier.vbs").c_str(), nullptr);
    Lister("\"" + script + "\"\r\n\"" + scripts_ + "\\vide.vbs\"\r\n\"" + scripts_ +
           "\\dossier.vbs\"\r\n");
    for (const std::string& texte :
         {scripts_ + "\\dossier.vbs", scripts_ + "\\absent.vbs", scripts_ + "\\vide.vbs",
          std::string("x"), "\"" + script + "\""})
        AttendreFinSansRien(texte);
}

TEST_F(Demarrage, ListeMaisNiLancableNiDesHuitTypes) {
    const std::string texte = scripts_ + "\\notes.txt";
    EcrireFichier(texte, ScriptVbs(marqueur_));
    Lister("\"" + texte + "\"\r\n");
    AttendreFinSansRien(texte);
}

TEST_F(Demarrage, SansArgumentOuvreLesReglagesSansBandeauNiMinuterie) {
    Lister("\"C:\\a.vbs\"\r\n");
    const Processus p = Lancer(inst_.exe, "");
    HWND config = AttendreFenetre(p.pid, VELDORIN_CLASSE_CONFIG, kDelai);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(Texte(GetDlgItem(config, ids::kSpeech)).rfind(L"\r\n\r\nVELDORIN est", 0), 0u);
    EXPECT_EQ(FenetreVisible(p.pid, VELDORIN_CLASSE_SPLASH), nullptr);
    EXPECT_EQ(
        Texte(GetDlgItem(GetDlgItem(FenetreDe(p.pid, VELDORIN_CLASSE_SPLASH), ids::kInterceptor),
                         ids::kTips)),
        L"");
    PostMessageW(config, WM_CLOSE, 0, 0);
    EXPECT_EQ(AttendreFin(p, kDelai), 0u);
}

// Damaged or odd whitelist files: a listed script runs, the others are
// blocked, and reading never changes the file.
TEST_F(Demarrage, ListesAbimees) {
    const std::string script = Script("a.vbs");
    const std::string autre = scripts_ + "\\absent.vbs";
    struct Cas {
        const char* nom;
        std::string contenu;
        bool lance;
    };
    std::string beaucoup;
    for (int i = 0; i < 100000; ++i)
        beaucoup += "\"" + scripts_ + "\\n" + std::to_string(i) + ".vbs\"\r\n";
    const Cas cas[] = {
        {"sans fin de ligne", "\"" + autre + "\"\r\n\"" + script + "\"", true},
        {"guillemet non ferme", "\"" + script + "\r\n", false},
        {"guillemet non ferme en fin", "\"" + autre + "\"\r\n\"" + script, true},
        {"octets nuls", std::string("\"") + script + std::string("\0\"\r\n", 4), false},
        {"octets nuls autour", std::string("\0\0\r\n\"", 5) + script + "\"\r\n", true},
        {"ligne de 100000", std::string(100000, 'x') + "\r\n" + script + "\r\n", true},
        {"100000 entrees", beaucoup + "\"" + script + "\"\r\n", true},
        {"100000 entrees sans le script", beaucoup, false},
        {"fichiers et dossiers absents",
         "\"" + autre + "\"\r\n\"" + scripts_ + "\"\r\n\"" + dossier_ + "\\x\\a.vbs\"\r\n", false},
        {"lignes blanches", "\r\n\r\n   \r\n  " + script + "  \r\n\r\n", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Lister(c.contenu);
        DeleteFileA(marqueur_.c_str());
        if (c.lance) {
            AttendreLance(script);
        } else {
            AttendreBloque(script);
        }
        std::string apres;
        ASSERT_TRUE(LireFichier(inst_.liste, apres));
        EXPECT_TRUE(apres == c.contenu) << "whitelist changed by a read";
    }
}

TEST_F(Demarrage, TextesDeCommandeInhabituels) {
    const std::string script = Script("a.vbs");
    Lister("\"" + script + "\"\r\n");
    // Quoted: not a file name, so nothing.
    AttendreFinSansRien("\"" + script + "\"");
    // Trailing blanks name the same file, but its last characters are no type.
    AttendreFinSansRien(script + "  ");
    std::string slashes = script;
    for (char& c : slashes)
        if (c == '\\') c = '/';
    AttendreBloque(slashes);
    Lister("");
    AttendreBloque(script + "  ");
}

}  // namespace
}  // namespace veldorin::test
