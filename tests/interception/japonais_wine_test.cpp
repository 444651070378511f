// Paths in code page 932, in a prefix started in a Japanese locale: the second
// byte of a character may be '\' (ソ is 83 5C) or '|' (ポ is 83 7C).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "interception/elements_splash.h"
#include "settings/elements_fenetres.h"
#include "support/harness.h"
#include "support/parcours_win.h"
#include "system/chemins_win.h"
#include "whitelist/est_liste.h"
#include "whitelist/est_liste_naif.h"
#include "whitelist/file.h"

namespace veldorin::test {
namespace {

// The decision as the program takes it: entries read from the list's code
// page, the script's name as the shell gives it.
bool Liste(const std::vector<std::string>& entrees, const std::string& script, bool naif = false) {
    const std::vector<std::wstring> larges = EntreesLarges(entrees);
    const std::wstring s = Large(script, CP_ACP);
    return naif ? EstListeNaif(larges, s, OutilsFichierSysteme())
                : EstListe(larges, s, OutilsFichierSysteme());
}

constexpr char kPo[] = "\x83\x7C";                      // ポ
constexpr char kSo[] = "\x83\x5C";                      // ソ
constexpr char kSofuto[] = "\x83\x5C\x83\x74\x83\x67";  // ソフト
constexpr char kYeru[] = "\x84\x5C";                    // Ы
constexpr char kYeruMin[] = "\x84\x8D";                 // ы

class Japonais : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(GetACP(), 932u) << "these tests run in a Japanese locale";
        dossier_ = NouveauDossier();
        scripts_ = dossier_ + "\\" + kSofuto;
        marqueur_ = dossier_ + "\\marqueur.txt";
    }
    std::string Script(const std::string& nom) {
        const std::string chemin = scripts_ + "\\" + nom;
        EcrireFichier(chemin, ScriptVbs(marqueur_));
        return chemin;
    }
    std::string dossier_, scripts_, marqueur_;
};

TEST_F(Japonais, MemeDecisionQueLaReferenceSurDeVraisFichiers) {
    const std::string po = Script(std::string(kPo) + ".vbs");
    const std::string yeru = Script(std::string(kYeru) + "a.vbs");
    const std::string soa = Script(std::string(kSo) + "a.vbs");
    const std::string poCourt = NomCourt(po);
    ASSERT_FALSE(poCourt.empty());
    ASSERT_NE(Majuscules(poCourt), Majuscules(po)) << "Wine gave no short form";
    const std::string dossierCourt = poCourt.substr(0, poCourt.find_last_of('\\'));

    struct Cas {
        std::string script, entree;
        bool liste;
    } const cas[] = {
        {po, po, true},
        {po, Majuscules(po), true},
        {po, poCourt, true},
        {poCourt, po + " .", true},
        {po, dossierCourt + "\\" + kPo + ".vbs", true},
        {yeru, yeru, true},
        {yeru, scripts_ + "\\" + kYeruMin + "a.vbs", true},  // the small letter
        {scripts_ + "\\" + kYeruMin + "A.VBS", yeru, true},
        {NomCourt(yeru), scripts_ + "\\" + kYeruMin + "a.vbs", true},
        {yeru, soa, false},  // another file, whose name ends in the same bytes
        {soa, yeru, false},
        {po, scripts_ + "\\" + kPo + "|.vbs", false},
        {po, scripts_ + "\\" + kPo + ".vbs\t", false},
        {po, scripts_, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.script) + " / " + testing::PrintToString(c.entree));
        const std::vector<std::string> une{c.entree};
        const bool reference = Liste(une, c.script, true);
        EXPECT_EQ(reference, c.liste);
        EXPECT_EQ(Liste(une, c.script), reference);
    }
}

// The program itself, as the system starts it for a script.
TEST_F(Japonais, ScriptListeLanceLesAutresBloques) {
    const Installation inst = Installer(dossier_ + "\\Programme");
    const std::string po = Script(std::string(kPo) + ".vbs");
    const std::string yeru = Script(std::string(kYeru) + "a.vbs");
    const std::string soa = Script(std::string(kSo) + "a.vbs");
    EcrireFichier(inst.liste, "\"" + po + "\"\r\n\"" + scripts_ + "\\" + kYeruMin + "a.vbs\"\r\n");
    for (const std::string& script : {po, yeru}) {
        SCOPED_TRACE(testing::PrintToString(script));
        DeleteFileA(marqueur_.c_str());
        const Processus p = Lancer(inst.exe, script);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
        EXPECT_TRUE(AttendreFichier(marqueur_, kDelai));
    }

    DeleteFileA(marqueur_.c_str());
    const Processus p = Lancer(inst.exe, soa);
    HWND banniere = AttendreFenetre(p.pid, VELDORIN_CLASSE_SPLASH, kDelai);
    EXPECT_NE(banniere, nullptr);
    if (banniere != nullptr) {
        PostMessageW(banniere, WM_CHAR, 27, 0);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
    }
    Terminer(p);
    // Nothing ran behind the banner, nor once it was gone.
    EXPECT_FALSE(ScriptLance(p, marqueur_));
}

// The picker opened at a blocked script's folder, whose names hold 0x5C as a
// second byte: each folder of the chain whole, and the script added whole.
TEST_F(Japonais, SelecteurGardeLesNomsEntiers) {
    const Installation inst = Installer(dossier_ + "\\Programme");
    const std::string dossierSo = scripts_ + "\\a" + kSo;  // ends in the byte 0x5C
    CreateDirectoryA(scripts_.c_str(), nullptr);
    ASSERT_TRUE(CreateDirectoryA(dossierSo.c_str(), nullptr));
    const std::string script = dossierSo + "\\" + kPo + ".vbs";
    EcrireFichier(script, ScriptVbs(marqueur_));
    EcrireFichier(inst.liste, "");
    const Processus p = Lancer(inst.exe, script);
    const Selecteur s =
        SelecteurDepuisBanniere(p, AttendreFenetre(p.pid, VELDORIN_CLASSE_SPLASH, kDelai));
    HWND config = s.config, browse = s.browse;
    ASSERT_NE(browse, nullptr);

    // The chain from the drive down: the last two levels are the folders whole.
    const auto large = [](const std::string& ansi) { return Large(ansi, CP_ACP); };
    std::vector<std::wstring> noms;
    for (const std::wstring& l : Lignes(GetDlgItem(browse, ids::kRepertoires)))
        noms.push_back(l.substr(std::min(l.find_first_not_of(L' '), l.size())));
    ASSERT_GE(noms.size(), 3u);
    EXPECT_EQ(noms.back(), large(std::string("a") + kSo));
    EXPECT_EQ(noms[noms.size() - 2], large(kSofuto));
    EXPECT_EQ(Lignes(GetDlgItem(browse, ids::kFichiers)),
              std::vector<std::wstring>{large(std::string(kPo) + ".vbs")});

    SendMessageW(GetDlgItem(browse, ids::kFichiers), LB_SETCURSEL, 0, 0);
    ASSERT_TRUE(Cliquer(GetDlgItem(browse, ids::kValider)));
    EXPECT_TRUE(Attendre([&] { return !IsWindow(browse); }, kDelai));
    EXPECT_EQ(Lignes(GetDlgItem(config, ids::kListeScripts)),
              std::vector<std::wstring>{large(script)});
    ASSERT_TRUE(Cliquer(GetDlgItem(config, ids::kSauver)));
    EXPECT_EQ(AttendreFin(p, kDelai), 0u);

    // Saved as picked: the script now runs.
    const Processus q = Lancer(inst.exe, script);
    EXPECT_EQ(AttendreFin(q, kDelai), 0u);
    EXPECT_TRUE(AttendreFichier(marqueur_, kDelai));
}

}  // namespace
}  // namespace veldorin::test
