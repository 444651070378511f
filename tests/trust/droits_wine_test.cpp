// Folder rules against Wine's real files: there a file's DACL comes from its
// Unix mode bits (777 grants Everyone every right, 755 only reading), and a
// Unix symbolic link shows as a reparse point.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/unix_win.h"
#include "trust/droits_win.h"
#include "trust/regle_dossier.h"

namespace veldorin::test {
namespace {

constexpr const wchar_t* kToutLeMonde = L"S-1-1-0";

// Builds a real tree for each test: a rule folder, three nested folders and a script at the
// bottom, with modes that pass. Tests then loosen a mode or add a link and look at the outcome
// through Verifier.
class Droits : public testing::Test {
  protected:
    void SetUp() override {
        dossier_ = NouveauDossier();
        // ModeBits needs the Unix path for its chmod. A fatal failure in SetUp keeps the test body
        // from running, so no test goes on with paths it cannot translate.
        ASSERT_FALSE(CheminUnix(dossier_).empty()) << "wine_get_unix_file_name";
        regle_ = dossier_ + "\\Outils";
        script_ = regle_ + "\\A\\B\\C\\x.vbs";
        EcrireFichier(script_, "WScript.Quit 0\r\n");
        // Modes are set after the script is written, because chmod needs the folders and the file
        // to exist. Setting them explicitly keeps the starting DACLs independent of the user's
        // umask.
        ModeBits("755", regle_);
        ModeBits("755", regle_ + "\\A");
        ModeBits("755", regle_ + "\\A\\B");
        ModeBits("755", regle_ + "\\A\\B\\C");
        ModeBits("644", script_);
    }
    // ASSERT_TRUE needs a function that returns void. If chmod fails it leaves this helper and
    // marks the test as failed, but the calling test carries on.
    void ModeBits(const std::string& mode, const std::string& chemin) {
        ASSERT_TRUE(
            CommandeUnix(dossier_, "chmod " + mode + " " + GuillemetsUnix(CheminUnix(chemin))))
            << chemin;
    }
    // Goes through the written form of a rule, folder\*, so parsing is exercised along with the
    // check. EXPECT_TRUE is used because the function returns a value; if the rule is not
    // understood, an empty folder is passed on instead of reading an empty optional.
    ResultatRegle Verifier(const std::string& regle, const std::string& script) {
        const auto dossier = DossierDeRegle(Large(regle + "\\*"));
        EXPECT_TRUE(dossier);
        return VerifierRegleDossier(dossier.value_or(L""), Large(script));
    }
    // Builds the expected text with the same choice of name as the code under test: the system's
    // name, or the built-in one when the system has none. The tests therefore hold whatever
    // language Wine uses for account names.
    static std::wstring Refus(const std::string& objet, const wchar_t* sid) {
        std::wstring nom = NomSysteme(sid);
        if (nom.empty()) nom = NomCompteConnu(sid);
        return L"règle de dossier refusée : " + Large(objet) + L" modifiable par " + nom;
    }
    std::string dossier_, regle_, script_;
};

TEST_F(Droits, LesComptesDeWine) {
    const ComptesSurs comptes = LireComptesSurs();
    EXPECT_TRUE(comptes.courantAdministrateur);
    // rfind with position 0 is a "starts with" test: the result is 0 only when the SID begins with
    // this prefix.
    EXPECT_EQ(comptes.courant.rfind(L"S-1-5-21-", 0), 0u) << comptes.courant;
    std::printf("[ note ] membres d'Administrateurs selon NetLocalGroupGetMembers : %u\n",
                static_cast<unsigned>(comptes.administrateurs.size()));
    // The owner is the Wine user, trusted only through its token.
    const DescriptionObjet o = LireDescription(Large(script_), false);
    ASSERT_TRUE(o.lisible);
    EXPECT_EQ(o.proprietaire, comptes.courant);
    EXPECT_TRUE(o.daclPresente);
    // Stands for the same user with a filtered token. The flag and the membership entry must both
    // go, since either one is enough to make the account trusted.
    ComptesSurs jetonFiltre = comptes;
    jetonFiltre.courantAdministrateur = false;
    jetonFiltre.administrateurs.erase(comptes.courant);
    // The same description is judged twice with different accounts, so the change of result comes
    // from the accounts and not from the file.
    EXPECT_EQ(JugerChaine({o}, jetonFiltre).motif, MotifRefus::Proprietaire);
    EXPECT_TRUE(JugerChaine({o}, comptes).Sur());
    EXPECT_EQ(NomCompteConnu(L"S-1-1-0"), L"Tout le monde");
    std::printf("[ note ] nom de S-1-1-0 selon le système : %ls\n",
                NomSysteme(kToutLeMonde).c_str());
}

TEST_F(Droits, UneRegleSureCouvreTroisDossiersPlusBas) {
    const ResultatRegle r = Verifier(regle_, script_);
    // couvert says whether the rule concerns the script at all, and verdict whether its rights are
    // acceptable. Both are needed, since a covered script can still be refused.
    EXPECT_TRUE(r.couvert);
    EXPECT_TRUE(r.verdict.Sur()) << r.raison;
    EXPECT_EQ(r.raison, L"");
    // VerifierDossierRegle looks at the rule by its folder, with no script given, and takes the
    // path with its trailing backslash.
    EXPECT_EQ(TexteVerdict(VerifierDossierRegle(Large(regle_ + "\\")), NomSysteme), L"sûr");
    // Case, the short form and ".." on the way name the same script.
    char court[MAX_PATH] = "";
    ASSERT_GT(GetShortPathNameA(script_.c_str(), court, MAX_PATH), 0u);
    // Win32 drops trailing dots and spaces from a name, so "x.vbs. " opens x.vbs. The rule has to
    // reach the same file as the system would for each spelling.
    for (const std::string& s :
         {std::string(court), regle_ + "\\A\\..\\A\\B\\C\\X.VBS", regle_ + "\\A\\B\\C\\x.vbs. "}) {
        const ResultatRegle autre = Verifier(regle_, s);
        EXPECT_TRUE(autre.couvert && autre.verdict.Sur()) << s;
    }
}

TEST_F(Droits, HorsDuDossierNiCouvertNiVerifie) {
    // OutilsBis begins with the rule folder's name, so a comparison of prefixes that ignored the
    // separator would wrongly cover it.
    const std::string voisin = dossier_ + "\\OutilsBis\\x.vbs";
    EcrireFichier(voisin, "WScript.Quit 0\r\n");
    EXPECT_FALSE(Verifier(regle_, voisin).couvert);
    // This path starts with the rule folder as text but leaves it through "..", so it has to be
    // resolved before it is compared.
    EXPECT_FALSE(Verifier(regle_, regle_ + "\\..\\OutilsBis\\x.vbs").couvert);
    EXPECT_FALSE(Verifier(regle_, regle_ + "\\absent.vbs").couvert);
    EXPECT_FALSE(Verifier(regle_ + "\\absent", regle_ + "\\absent\\x.vbs").couvert);
    EXPECT_EQ(TexteVerdict(VerifierDossierRegle(Large(regle_ + "\\absent\\")), NomSysteme),
              L"refusé : dossier introuvable");
    // A colon after the file name selects an alternate data stream, whose content is not that of
    // x.vbs, so the rule does not cover it.
    EXPECT_FALSE(Verifier(regle_, regle_ + "\\A\\B\\C\\x.vbs:flux").couvert);
}

// Each folder of the chain made writable by everyone in turn: refused, naming
// that folder and Everyone.
TEST_F(Droits, UnDossierDeLaChaineOuvertATous) {
    for (const std::string& d : {regle_, regle_ + "\\A", regle_ + "\\A\\B", regle_ + "\\A\\B\\C"}) {
        SCOPED_TRACE(d);
        ModeBits("777", d);
        const ResultatRegle r = Verifier(regle_, script_);
        EXPECT_TRUE(r.couvert);
        EXPECT_EQ(r.verdict.motif, MotifRefus::Ecriture);
        EXPECT_EQ(r.verdict.objet, Large(d));
        EXPECT_EQ(r.verdict.compte, kToutLeMonde);
        EXPECT_EQ(r.raison, Refus(d, kToutLeMonde));
        // Closes the folder again so that one folder at a time is open to all. Otherwise the
        // second round would still stop at the first folder and name the wrong object.
        ModeBits("755", d);
    }
    EXPECT_TRUE(Verifier(regle_, script_).verdict.Sur()) << "755 again";
    ModeBits("777", regle_);
    EXPECT_EQ(TexteVerdict(VerifierDossierRegle(Large(regle_ + "\\")), NomSysteme),
              L"refusé : modifiable par " + NomSysteme(kToutLeMonde));
    std::printf("[ note ] %ls\n", Verifier(regle_, script_).raison.c_str());
}

TEST_F(Droits, UnScriptModifiableParTousSousUnDossierSur) {
    // The last digit carries the rights of everyone else, and 6 and 7 both include writing. 646
    // shows that this digit is enough, since the group may only read.
    for (const char* mode : {"666", "777", "646"}) {
        SCOPED_TRACE(mode);
        ModeBits(mode, script_);
        const ResultatRegle r = Verifier(regle_, script_);
        EXPECT_TRUE(r.couvert);
        EXPECT_EQ(r.verdict.motif, MotifRefus::Ecriture);
        EXPECT_EQ(r.verdict.objet, Large(script_));
        EXPECT_EQ(r.raison, Refus(script_, kToutLeMonde));
    }
    // Readable and runnable by all, writable by its owner only.
    ModeBits("755", script_);
    EXPECT_TRUE(Verifier(regle_, script_).verdict.Sur());
}

// A Unix symbolic link inside the chain: Wine reports a reparse point.
TEST_F(Droits, UnLienSymboliqueSurLeChemin) {
    const std::string ailleurs = dossier_ + "\\Ailleurs";
    EcrireFichier(ailleurs + "\\x.vbs", "WScript.Quit 0\r\n");
    // The link's target gets modes that would pass, so the refusal below can only come from the
    // link itself.
    ModeBits("755", ailleurs);
    ModeBits("644", ailleurs + "\\x.vbs");
    const std::string lien = regle_ + "\\A\\lien";
    // The link does not exist yet, so its Unix path is made from its parent's path and the new
    // name.
    ASSERT_TRUE(CommandeUnix(dossier_, "ln -sfn " + GuillemetsUnix(CheminUnix(ailleurs)) + " " +
                                           GuillemetsUnix(CheminUnix(regle_ + "\\A") + "/lien")));
    const DWORD attributs = GetFileAttributesA(lien.c_str());
    std::printf("[ note ] attributs d'un lien symbolique Unix : 0x%lx\n", attributs);
    const ResultatRegle r = Verifier(regle_, lien + "\\x.vbs");
    // A link on the way does not take the script out of the rule: it is covered and then refused.
    // The object named is the link's own path, not the folder it points to.
    EXPECT_TRUE(r.couvert);
    EXPECT_EQ(r.verdict.motif, MotifRefus::PointAnalyse);
    EXPECT_EQ(r.verdict.objet, Large(lien));
    EXPECT_EQ(r.raison, L"règle de dossier refusée : " + Large(lien) +
                            L" est une jonction ou un lien symbolique");
    // A link as the script itself: Wine 8 shows no reparse point for a link to
    // a file, and the rights read are then the target's.
    const std::string y = regle_ + "\\y.vbs";
    ASSERT_TRUE(CommandeUnix(dossier_, "ln -sfn " +
                                           GuillemetsUnix(CheminUnix(ailleurs + "\\x.vbs")) + " " +
                                           GuillemetsUnix(CheminUnix(regle_) + "/y.vbs")));
    const DWORD attributsFichier = GetFileAttributesA(y.c_str());
    std::printf("[ note ] attributs d'un lien symbolique Unix vers un fichier : 0x%lx\n",
                attributsFichier);
    if (attributsFichier & FILE_ATTRIBUTE_REPARSE_POINT) {
        EXPECT_EQ(Verifier(regle_, y).verdict.motif, MotifRefus::PointAnalyse);
    } else {
        // Here the link passes because its target has acceptable rights. Opening the target to all
        // then turns the result into a refusal, reported under the link's path.
        EXPECT_TRUE(Verifier(regle_, y).verdict.Sur());
        ModeBits("666", ailleurs + "\\x.vbs");
        const ResultatRegle r = Verifier(regle_, y);
        EXPECT_EQ(r.verdict.motif, MotifRefus::Ecriture);
        EXPECT_EQ(r.verdict.objet, Large(y));
    }
    ASSERT_TRUE(CommandeUnix(dossier_, "rm -f " + GuillemetsUnix(CheminUnix(regle_) + "/y.vbs") +
                                           " " +
                                           GuillemetsUnix(CheminUnix(regle_ + "\\A") + "/lien")));
}

// The rule's own reading of a path is the system's: where they would differ
// the rule covers nothing.
TEST_F(Droits, LaNormalisationDuSysteme) {
    // GetFullPathNameW supplies the expected value for each spelling. For example, ".." cannot
    // climb above a share, so \\serveur\NETLOGON\..\x.vbs becomes \\serveur\NETLOGON\x.vbs.
    const std::string base = regle_ + "\\A";
    for (const std::string& s :
         {base + "\\..\\A\\x.vbs", base + "\\.\\x.vbs", base + "\\\\x.vbs", base + "/B/x.vbs",
          base + "\\x.vbs. . ", base + ".\\x.vbs", base + "..\\x.vbs", base + " \\x.vbs",
          regle_ + "\\..\\..\\..\\..\\..\\x.vbs", std::string("\\\\serveur\\NETLOGON\\..\\x.vbs"),
          std::string("C:\\A\\B\\")}) {
        const std::wstring w = Large(s);
        wchar_t complet[1024] = L"";
        ASSERT_GT(GetFullPathNameW(w.c_str(), 1024, complet, nullptr), 0u);
        // If normalising gives nothing, "(rien)" is compared instead, so the check fails with a
        // readable message.
        EXPECT_EQ(NormaliserChemin(w).value_or(L"(rien)"), complet) << s;
    }
}

TEST_F(Droits, CoutCinqDossiersPlusBas) {
    const std::string profond = regle_ + "\\A\\B\\C\\D\\E\\x.vbs";
    EcrireFichier(profond, "WScript.Quit 0\r\n");
    // SetUp has already set the modes of A, B and C; D and E are new and need their own.
    ModeBits("755", regle_ + "\\A\\B\\C\\D");
    ModeBits("755", regle_ + "\\A\\B\\C\\D\\E");
    ModeBits("644", profond);
    // Acceptance is checked before timing, because a refusal could end the walk early and make the
    // measured cost too low.
    ASSERT_TRUE(Verifier(regle_, profond).verdict.Sur());
    const auto dossier = *DossierDeRegle(Large(regle_ + "\\*"));
    const std::wstring script = Large(profond);
    constexpr int kTours = 200;
    const auto debut = std::chrono::steady_clock::now();
    int surs = 0;
    // Each accepted call adds 1, so the total must be 200. The sum also gives every result a use
    // while the loop is timed.
    for (int i = 0; i < kTours; ++i) surs += VerifierRegleDossier(dossier, script).verdict.Sur();
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - debut)
            .count() /
        kTours;
    EXPECT_EQ(surs, kTours);
    // Its parts: the trusted accounts, then one object's owner and DACL.
    const auto t0 = std::chrono::steady_clock::now();
    // surs starts at 200, falls to 0 after this loop and to -200 after the next, so one final
    // comparison with -kTours covers both loops.
    for (int i = 0; i < kTours; ++i) surs -= LireComptesSurs().courantAdministrateur;
    const auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < kTours; ++i) surs -= LireDescription(script, false).lisible;
    const auto t2 = std::chrono::steady_clock::now();
    EXPECT_EQ(surs, -kTours);
    // Gives the mean time of one round in microseconds between two clock readings. The figures are
    // printed and not compared with a limit, so a slow machine does not fail the test.
    const auto par = [&](auto a, auto b) {
        return std::chrono::duration<double, std::micro>(b - a).count() / kTours;
    };
    std::printf(
        "[ mesure ] règle de dossier, cinq dossiers plus bas : %.0f µs par décision "
        "(comptes sûrs %.0f µs, un objet %.0f µs)\n",
        us, par(t0, t1), par(t1, t2));
}

}  // namespace
}  // namespace veldorin::test
