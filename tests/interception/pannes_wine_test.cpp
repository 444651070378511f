// The program under faults: whitelist files that cannot be read, one that
// goes away while it starts, and a save cut short.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <random>
#include <thread>

#include "interception/elements_splash.h"
#include "settings/elements_fenetres.h"
#include "support/harness.h"

namespace veldorin::test {
namespace {

using namespace veldorin::ids;

bool EstDossier(const std::string& chemin) {
    const DWORD a = GetFileAttributesA(chemin.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

class Pannes : public testing::Test {
  protected:
    void SetUp() override {
        dossier_ = NouveauDossier();
        inst_ = Installer(dossier_ + "\\Programme");
        marqueur_ = dossier_ + "\\marqueur.txt";
        script_ = dossier_ + "\\Mes Scripts\\a.vbs";
        EcrireFichier(script_, ScriptVbs(marqueur_));
        liste_ = "\"" + script_ + "\"\r\n";
        EcrireFichier(inst_.liste, liste_);
    }
    void TearDown() override {
        if (p_.handle) Terminer(p_);
    }
    // The banner is up, the process stays, nothing ran; Esc ends it.
    void AttendreBloque(DWORD delai = kDelai) {
        DeleteFileA(marqueur_.c_str());
        const Processus p = Lancer(inst_.exe, script_);
        HWND banniere = AttendreFenetre(p.pid, VELDORIN_CLASSE_SPLASH, delai);
        EXPECT_NE(banniere, nullptr);
        EXPECT_EQ(FenetreVisible(p.pid, VELDORIN_CLASSE_CONFIG), nullptr) << "no first run";
        EXPECT_EQ(AttendreFin(p, 300), static_cast<DWORD>(STILL_ACTIVE));
        if (banniere != nullptr) PostMessageW(banniere, WM_CHAR, 27, 0);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u);
        Terminer(p);
        // Nothing ran behind the banner, nor once it was gone.
        EXPECT_FALSE(ScriptLance(p, marqueur_));
    }
    HWND OuvrirReglages() {
        p_ = Lancer(inst_.exe, "");
        config_ = AttendreFenetre(p_.pid, VELDORIN_CLASSE_CONFIG, kDelai);
        EXPECT_NE(config_, nullptr);
        return config_;
    }
    HWND El(int id) const { return GetDlgItem(config_, id); }
    std::string Fichier() const {
        std::string s;
        EXPECT_TRUE(LireFichier(inst_.liste, s));
        return s;
    }
    // A save is refused with the message, and the program goes on.
    void SauvegardeRefusee() {
        Cliquer(El(kSauver));
        EXPECT_NE(RepondreOk(p_.pid, kDelai).find(L"La liste blanche n'a pas pu être enregistrée"),
                  std::wstring::npos);
        EXPECT_EQ(AttendreFin(p_, 300), static_cast<DWORD>(STILL_ACTIVE));
    }

    EtatTypes types_;  // should a fault turn into a first run, it installs the hooks
    std::string dossier_, marqueur_, script_, liste_;
    Installation inst_;
    Processus p_;
    HWND config_ = nullptr;
};

// A whitelist that cannot be read allows nothing, even the script it lists.
TEST_F(Pannes, ListeIlliseeBloqueTout) {
    {
        SCOPED_TRACE("held open by another program, no sharing");
        ::veldorin::Fichier verrou(
            CreateFileA(inst_.liste.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(verrou);
        AttendreBloque();
    }
    EXPECT_EQ(Fichier(), liste_);
    {
        SCOPED_TRACE("a folder in its place");
        ASSERT_TRUE(DeleteFileA(inst_.liste.c_str()));
        ASSERT_TRUE(CreateDirectoryA(inst_.liste.c_str(), nullptr));
        const std::string verbe = DefautDe(HKEY_CLASSES_ROOT, "VBSFile\\Shell");
        ASSERT_NE(verbe, "Warn");
        AttendreBloque();
        EXPECT_TRUE(EstDossier(inst_.liste));
        EXPECT_EQ(DefautDe(HKEY_CLASSES_ROOT, "VBSFile\\Shell"), verbe) << "taken for a first run";
        ASSERT_TRUE(RemoveDirectoryA(inst_.liste.c_str()));
    }
    {
        SCOPED_TRACE("50 MB of random bytes");
        std::mt19937 alea(7);
        std::string octets(50u << 20, '\0');
        for (char& c : octets) c = static_cast<char>(alea());
        // Give the random bytes one entry of the very folder, so that the
        // listed script's neighbours are compared too.
        octets.insert(1000, "\r\n\"" + dossier_ + "\\Mes Scripts\\b.vbs\"\r\n");
        ASSERT_EQ(octets.find(script_), std::string::npos);
        EcrireFichier(inst_.liste, octets);
        const DWORD debut = GetTickCount();
        // Most random entries hold wildcards or stream names, which only the
        // system can resolve: one call each.
        AttendreBloque(120000);
        std::printf("liste de 50 Mo aleatoires : bloque et ferme en %lu ms\n",
                    static_cast<unsigned long>(GetTickCount() - debut));
        std::string apres;
        ASSERT_TRUE(LireFichier(inst_.liste, apres));
        EXPECT_TRUE(apres == octets) << "the file was changed";
    }
}

// The whitelist vanishes and comes back all the time while scripts are
// opened: whatever moment the program looks, a blocked script is never run,
// and nothing crashes or hangs without a window.
TEST_F(Pannes, ListeQuiDisparaitPendantLeDemarrage) {
    const std::string ailleurs = inst_.liste + ".ailleurs";
    int lances = 0, bloques = 0, premiers = 0;
    for (int essai = 0; essai < 12; ++essai) {
        std::atomic<bool> arret{false};
        std::thread bascule([&] {
            while (!arret) {
                if (!MoveFileA(inst_.liste.c_str(), ailleurs.c_str())) break;
                if (!MoveFileA(ailleurs.c_str(), inst_.liste.c_str()))
                    break;  // a first run made a new list
            }
        });
        DeleteFileA(marqueur_.c_str());
        const Processus p = Lancer(inst_.exe, script_);
        HWND fenetre = nullptr;
        bool fini = false;
        Attendre(
            [&] {
                fini = AttendreFin(p, 0) != STILL_ACTIVE;
                fenetre = FenetreVisible(p.pid, VELDORIN_CLASSE_SPLASH);
                if (fenetre == nullptr) fenetre = FenetreVisible(p.pid, VELDORIN_CLASSE_CONFIG);
                return fini || fenetre != nullptr;
            },
            kDelai);
        arret = true;
        bascule.join();
        ASSERT_TRUE(fini || fenetre != nullptr) << "neither ended nor showed a window";
        wchar_t classe[32] = {};
        if (fenetre != nullptr) GetClassNameW(fenetre, classe, 32);
        if (fini) {
            EXPECT_EQ(AttendreFin(p, 0), 0u) << "ended badly";
            EXPECT_TRUE(AttendreFichier(marqueur_, kDelai))
                << "ended without running the listed script";
            ++lances;
        } else {
            if (std::wstring(classe) == VELDORIN_CLASSE_SPLASH) {
                ++bloques;
                PostMessageW(fenetre, WM_CHAR, 27, 0);
            } else {
                ++premiers;
                PostMessageW(fenetre, WM_CLOSE, 0, 0);
            }
            EXPECT_EQ(AttendreFin(p, kDelai), 0u);
            Terminer(p);
            EXPECT_FALSE(ScriptLance(p, marqueur_)) << "a window was up and the script ran anyway";
        }
        Terminer(p);
        // The list as it was, whatever the race left.
        DeleteFileA(ailleurs.c_str());
        EcrireFichier(inst_.liste, liste_);
    }
    std::printf(
        "liste qui disparait, 12 lancements : %d lances, %d bloques, %d premiers lancements\n",
        lances, bloques, premiers);
}

// Settings opened on a list that cannot be read show an empty list; saving it
// would lose the real one, so the save is refused.
TEST_F(Pannes, ReglagesSurListeIlliseeNeLEcrasentPas) {
    {
        SCOPED_TRACE("held open while the window loads");
        ::veldorin::Fichier verrou(
            CreateFileA(inst_.liste.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(verrou);
        ASSERT_NE(OuvrirReglages(), nullptr);
        verrou.reset();
        EXPECT_TRUE(Lignes(El(kListeScripts)).empty());
        SauvegardeRefusee();
        EXPECT_EQ(Fichier(), liste_);
        PostMessageW(config_, WM_CLOSE, 0, 0);
        EXPECT_EQ(AttendreFin(p_, kDelai), 0u);
    }
    {
        SCOPED_TRACE("a folder in its place");
        ASSERT_TRUE(DeleteFileA(inst_.liste.c_str()));
        ASSERT_TRUE(CreateDirectoryA(inst_.liste.c_str(), nullptr));
        ASSERT_NE(OuvrirReglages(), nullptr);
        EXPECT_EQ(Texte(El(kSpeech)).find(L"Bienvenue"), std::wstring::npos) << "no first run";
        SauvegardeRefusee();
        EXPECT_TRUE(EstDossier(inst_.liste));
        PostMessageW(config_, WM_CLOSE, 0, 0);
        EXPECT_EQ(AttendreFin(p_, kDelai), 0u);
        RemoveDirectoryA(inst_.liste.c_str());
    }
}

// The program killed at various moments of saving a long list: the file then
// holds the old list or the new one, whole.
TEST_F(Pannes, SauvegardeInterrompueAncienneOuNouvelleListe) {
    std::string ancienne, nouvelle;
    for (int i = 0; i < 100000; ++i) {
        const std::string ligne = "\"C:\\Partage\\Equipe " + std::to_string(i % 97) + "\\script" +
                                  std::to_string(i) + ".vbs\"\r\n";
        ancienne += ligne;
        if (i != 0) nouvelle += ligne;
    }
    int anciennes = 0, nouvelles = 0, pendantLEcriture = 0;
    for (const DWORD attente : {0u, 1u, 3u, 6u, 10u, 15u, 25u, 40u, 70u, 120u}) {
        SCOPED_TRACE(attente);
        EcrireFichier(inst_.liste, ancienne);
        const DWORD debut = GetTickCount();
        p_ = Lancer(inst_.exe, "");
        config_ = AttendreFenetre(p_.pid, VELDORIN_CLASSE_CONFIG, 120000);
        ASSERT_NE(config_, nullptr);
        if (attente == 0)
            std::printf("reglages avec 100000 entrees visibles en %lu ms\n",
                        static_cast<unsigned long>(GetTickCount() - debut));
        HWND liste = El(kListeScripts);
        ASSERT_EQ(SendMessageW(liste, LB_GETCOUNT, 0, 0), 100000);
        SendMessageW(liste, LB_SETCURSEL, 0, 0);
        Cliquer(El(kRetirer));
        ASSERT_TRUE(
            Attendre([&] { return SendMessageW(liste, LB_GETCOUNT, 0, 0) == 99999; }, kDelai));
        // Posted, not clicked: the kill lands that long after the save begins.
        PosterClic(El(kSauver));
        Sleep(attente);
        // A temporary list beside the real one: the kill lands mid-save.
        WIN32_FIND_DATAA trouve;
        HANDLE recherche = FindFirstFileA((inst_.dossier + "\\VLD*.tmp").c_str(), &trouve);
        if (recherche != INVALID_HANDLE_VALUE) {
            ++pendantLEcriture;
            FindClose(recherche);
        }
        TerminateProcess(p_.handle.get(), 1);
        WaitForSingleObject(p_.handle.get(), kDelai);
        const std::string apres = Fichier();
        EXPECT_TRUE(apres == ancienne || apres == nouvelle)
            << "a list of " << apres.size() << " bytes";
        anciennes += apres == ancienne;
        nouvelles += apres == nouvelle;
    }
    std::printf(
        "sauvegarde de 100000 entrees tuee 10 fois : %d fois l'ancienne liste, %d fois la "
        "nouvelle, "
        "%d fois pendant l'ecriture\n",
        anciennes, nouvelles, pendantLEcriture);
}

}  // namespace
}  // namespace veldorin::test
