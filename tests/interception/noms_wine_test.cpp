// The script that runs is the file the shell named, by real names on Wine's
// file system: a look-alike letter, a name outside the ANSI code page, two
// folders given the same short name, an entry holding wildcards.
#include <gtest/gtest.h>

#include "interception/elements_splash.h"
#include "support/harness.h"
#include "system/chemins_win.h"

namespace veldorin::test {
namespace {

void EcrireLarge(const std::wstring& chemin, const std::string& octets) {
    const Fichier f(CreateFileW(chemin.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(f) << GetLastError();
    DWORD ecrits = 0;
    ASSERT_TRUE(
        WriteFile(f.get(), octets.data(), static_cast<DWORD>(octets.size()), &ecrits, nullptr));
}

class Noms : public testing::Test {
  protected:
    void SetUp() override {
        dossier_ = NouveauDossier();
        inst_ = Installer(dossier_ + "\\Programme");
        scripts_ = Large(dossier_, CP_ACP) + L"\\s";
        CreateDirectoryW(scripts_.c_str(), nullptr);
        commande_.Ecrire(REG_EXPAND_SZ, std::string(kCommandeWindows) + '\0');
    }
    // A script that leaves its own marker when it runs.
    std::wstring Script(const std::wstring& nom, const std::string& marqueur) {
        const std::wstring chemin = scripts_ + L"\\" + nom;
        EcrireLarge(chemin, ScriptVbs(dossier_ + "\\" + marqueur));
        return chemin;
    }
    void Lister(const std::string& entree) { EcrireFichier(inst_.liste, "\"" + entree + "\"\r\n"); }
    // Opens the script as the shell names it: true when it was blocked, with
    // no script run, false when it ended without a banner.
    bool Bloque(const std::wstring& script) {
        dernier_ = LancerLarge(inst_.exe, script);
        const Processus& p = dernier_;
        HWND banniere = nullptr;
        Attendre(
            [&] {
                banniere = FenetreVisible(p.pid, VELDORIN_CLASSE_SPLASH);
                return banniere != nullptr || AttendreFin(p, 0) != STILL_ACTIVE;
            },
            kDelai);
        if (banniere != nullptr) PostMessageW(banniere, WM_CHAR, 27, 0);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
        return banniere != nullptr;
    }
    // Whether that script ran for the last program opened.
    bool Marque(const std::string& marqueur) {
        Terminer(dernier_);
        return ScriptLance(dernier_, dossier_ + "\\" + marqueur);
    }
    std::string dossier_;
    std::wstring scripts_;
    Installation inst_;
    Processus dernier_;
    ValeurTemporaire commande_{HKEY_CLASSES_ROOT, "VBSFile\\Shell\\Open\\Command", ""};
};

// The fullwidth g (U+FF47) spells g in the ANSI code page's best fit.
TEST_F(Noms, UneLettrePleineChasseNEstPasLaLettreSimple) {
    const std::wstring bon = Script(L"good.vbs", "bon.txt");
    const std::wstring sosie = Script(L"\uFF47ood.vbs", "sosie.txt");
    Lister(dossier_ + "\\s\\good.vbs");
    EXPECT_TRUE(Bloque(sosie));
    EXPECT_FALSE(Marque("bon.txt")) << "the listed script ran in place of another";
    EXPECT_FALSE(Marque("sosie.txt"));
    // The listed one still runs.
    EXPECT_FALSE(Bloque(bon));
    EXPECT_TRUE(Marque("bon.txt"));
}

// A name the code page cannot hold is blocked like any unlisted one; listed
// by its short form, which the list can hold, it runs.
TEST_F(Noms, UnNomHorsDeLaPageDeCodeEstBloque) {
    const std::wstring dom = Script(L"\u0434\u043E\u043C.vbs", "dom.txt");
    Lister(dossier_ + "\\s\\autre.vbs");
    EXPECT_TRUE(Bloque(dom));
    EXPECT_FALSE(Marque("dom.txt"));
    const std::wstring court = NomCourtLarge(dom);
    ASSERT_FALSE(court.empty());
    std::string entree;
    for (const wchar_t c : court) entree += static_cast<char>(c);
    ASSERT_EQ(Large(entree, CP_ACP), court) << "a short name is plain ASCII";
    Lister(entree);
    EXPECT_FALSE(Bloque(dom));
    EXPECT_TRUE(Marque("dom.txt"));
}

// Under Wine a short name is a hash of the long one: these two folders get
// the same one, side by side.
TEST_F(Noms, DeuxDossiersDeMemeNomCourt) {
    for (const wchar_t* d : {L"\\Outils admin", L"\\Outiacehj"})
        ASSERT_TRUE(CreateDirectoryW((scripts_ + d).c_str(), nullptr));
    const std::wstring liste = Script(L"Outils admin\\x.vbs", "liste.txt");
    const std::wstring voisin = Script(L"Outiacehj\\x.vbs", "voisin.txt");
    const std::wstring a = NomCourtLarge(liste), b = NomCourtLarge(voisin);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a, b) << "this Wine gives the two folders different short names";
    Lister(dossier_ + "\\s\\Outils admin\\x.vbs");
    EXPECT_TRUE(Bloque(voisin));
    EXPECT_FALSE(Marque("voisin.txt")) << "an unlisted script ran by its short name";
    EXPECT_FALSE(Bloque(liste));
    EXPECT_TRUE(Marque("liste.txt"));
    // Nor does the shared short form, as an entry, allow the one it does not open.
    Lister(std::string(a.begin(), a.end()));
    const bool listeOuvert = !Bloque(liste);
    const bool voisinOuvert = !Bloque(voisin);
    EXPECT_FALSE(listeOuvert && voisinOuvert) << "one short form allowed two files";
}

// The path functions read < > " * ? as wildcards: an entry holding one would
// name whichever file the pattern finds.
TEST_F(Noms, UneEntreeAJokersNeNommeAucunFichier) {
    const std::wstring evil = Script(L"evil.vbs", "evil.txt");
    for (const char* entree : {"evil>vbs", "evil\"vbs", "evi?.vbs", "e*.vbs", "<"}) {
        SCOPED_TRACE(entree);
        DeleteFileA((dossier_ + "\\evil.txt").c_str());
        Lister(dossier_ + "\\s\\" + entree);
        EXPECT_TRUE(Bloque(evil));
        EXPECT_FALSE(Marque("evil.txt"));
    }
}

}  // namespace
}  // namespace veldorin::test
