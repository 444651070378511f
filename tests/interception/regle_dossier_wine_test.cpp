// Folder rules in real runs: scripts opened through the shell under a rule
// whose folders' rights come from their Unix mode bits.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "interception/elements_splash.h"
#include "journal/record.h"
#include "support/dossiers_win.h"
#include "support/harness.h"
#include "support/parcours_win.h"
#include "support/unix_win.h"
#include "trust/droits.h"
#include "trust/droits_win.h"

namespace veldorin::test {
namespace {

// Opens real scripts through the shell under a folder rule and checks that Unix mode bits decide
// whether they run. The fixture installs the program, builds a chain of folders with a script at
// its bottom, and writes a whitelist whose rule covers that chain. A test then opens the script
// and judges the start by the marker file the script leaves when it runs and by the journal's
// records about it. The journal sits under a temporary ProgramData, so that variable must be in
// place before the first launch.
constexpr const wchar_t* kToutLeMonde = L"S-1-1-0";

// The journal's records of that script, oldest first.
std::vector<Enregistrement> RecordsDe(const std::string& journal, const std::string& script) {
    std::string s;
    std::vector<Enregistrement> r;
    // A journal that is missing or lacks its header gives no records instead of a failure, so a
    // test can poll before the program has written anything.
    if (!LireFichier(journal, s) || s.rfind(EnteteJournal(), 0) != 0) return r;
    for (size_t debut = EnteteJournal().size(); debut < s.size();) {
        const size_t fin = s.find("\r\n", debut);
        // A last line without its CRLF is left out: it may still be half written, and the next
        // poll reads the file again from the start.
        if (fin == std::string::npos) break;
        const auto e = LireLigne(std::string_view(s).substr(debut, fin - debut));
        if (e && e->script == script) r.push_back(*e);
        debut = fin + 2;
    }
    return r;
}

class RegleDossier : public testing::Test {
  protected:
    void SetUp() override {
        js_.Ecrire(REG_EXPAND_SZ, std::string(kCommandeWindows) + '\0');
        ASSERT_FALSE(CheminUnix(dossier_).empty()) << "wine_get_unix_file_name";
        CreateDirectoryA((dossier_ + "\\data").c_str(), nullptr);
        inst_ = Installer(dossier_ + "\\prog");
        // With the list gone, the next start is a first run. The test's own list is written only
        // at the end of the setup, after that run.
        DeleteFileA(inst_.liste.c_str());
        ASSERT_TRUE(PremierLancement(inst_));
        regle_ = dossier_ + "\\Outils";
        script_ = regle_ + "\\A\\B\\C\\x.vbs";
        marqueur_ = dossier_ + "\\lance.txt";
        CreerDossiers(Dossier(script_));
        EcrireFichier(script_, ScriptVbs(marqueur_));
        // The chain and the script get modes that only their owner can write to, so a later
        // refusal can only come from the one object a test opens up.
        for (const std::string& d :
             {regle_, regle_ + "\\A", regle_ + "\\A\\B", regle_ + "\\A\\B\\C"})
            ASSERT_TRUE(ModeUnix(dossier_, "755", d)) << d;
        ASSERT_TRUE(ModeUnix(dossier_, "644", script_));
        EcrireFichier(inst_.liste, "\"C:\\rien.vbs\"\r\n\"" + regle_ + "\\*\"\r\n");
    }
    static std::string Refus(const std::string& objet) {
        std::wstring nom = NomSysteme(kToutLeMonde);
        if (nom.empty()) nom = NomCompteConnu(kToutLeMonde);
        // The length of -1 makes the system count the terminating null too; it is dropped again
        // once the name is converted.
        std::string utf8(
            WideCharToMultiByte(CP_UTF8, 0, nom.c_str(), -1, nullptr, 0, nullptr, nullptr), '\0');
        WideCharToMultiByte(CP_UTF8, 0, nom.c_str(), -1, utf8.data(), static_cast<int>(utf8.size()),
                            nullptr, nullptr);
        utf8.pop_back();
        return "règle de dossier refusée : " + objet + " modifiable par " + utf8;
    }
    EtatTypes types_;
    ValeurTemporaire js_{HKEY_CLASSES_ROOT, "JSFile\\Shell\\Open\\Command", ""};
    // Declared before the variable and the journal path because both are built from it, and
    // members are initialised in declaration order.
    std::string dossier_ = NouveauDossier();
    VariableTemporaire programData_{"ProgramData", dossier_ + "\\data"};
    std::string journal_ = dossier_ + "\\data\\VELDORIN\\journal.txt";
    Installation inst_;
    std::string regle_, script_, marqueur_;
};

TEST_F(RegleDossier, UneRegleSureLanceUnScriptTroisDossiersPlusBas) {
    const Processus p = Ouvrir(script_);
    ASSERT_TRUE(p.pid != 0);
    EXPECT_TRUE(AttendreFichier(marqueur_, kDelai)) << "the script did not run";
    EXPECT_EQ(AttendreFin(p, kDelai), 0u);
    EXPECT_EQ(FenetreVisible(p.pid, VELDORIN_CLASSE_SPLASH), nullptr);
    std::vector<Enregistrement> r;
    ASSERT_TRUE(Attendre([&] { return !(r = RecordsDe(journal_, script_)).empty(); }, kDelai));
    EXPECT_EQ(r.back().evenement, Evenement::Lance);
}

// One folder of the chain, or the script itself, writable by everyone: the
// rule is refused, the script blocked behind the banner, and the record
// names what can be written and by whom.
TEST_F(RegleDossier, UnDossierOuLeScriptModifiableBloqueEtDitPourquoi) {
    struct Cas {
        const char* nom;
        std::string chemin, mode;
    } const cas[] = {
        {"dossier du milieu", regle_ + "\\A\\B", "777"},
        {"script", script_, "666"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(ModeUnix(dossier_, c.mode, c.chemin));
        // The second case finds the first one's record in the journal, so the wait is for one
        // record more, not for just any record.
        const size_t avant = RecordsDe(journal_, script_).size();
        const Processus p = Ouvrir(script_);
        const HWND banniere = AttendreFenetre(p.pid, VELDORIN_CLASSE_SPLASH, kDelai);
        EXPECT_NE(banniere, nullptr) << "no banner";
        std::vector<Enregistrement> r;
        EXPECT_TRUE(
            Attendre([&] { return (r = RecordsDe(journal_, script_)).size() > avant; }, kDelai));
        if (banniere != nullptr) PostMessageW(banniere, WM_CHAR, 27, 0);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
        Terminer(p);
        // Behind the banner or once it was gone.
        EXPECT_FALSE(ScriptLance(p, marqueur_)) << "a refused rule ran the script";
        EXPECT_FALSE(Existe(marqueur_)) << "a refused rule ran the script";
        // Stops here when no new record came, since the last element of an empty vector must not
        // be read.
        ASSERT_GT(r.size(), avant);
        EXPECT_EQ(r.back().evenement, Evenement::BloqueNonListe);
        EXPECT_EQ(r.back().detail, Refus(c.chemin));
        // Puts the usual mode back, so that the next case has a single writable object and its
        // record names that one.
        ASSERT_TRUE(ModeUnix(dossier_, c.chemin == script_ ? "644" : "755", c.chemin));
    }
}

}  // namespace
}  // namespace veldorin::test
