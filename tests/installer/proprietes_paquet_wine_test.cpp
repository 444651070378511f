// The package's deployment properties as an administrator passes them to
// msiexec: LISTE (and REMPLACERLISTE) at the installation, GARDERLISTE at the
// removal; the uninstall entry's InstallLocation and the inventory key.
#include <windows.h>
#include <gtest/gtest.h>
#include <msi.h>
#include <msiquery.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "interception/elements_splash.h"
#include "support/dossiers_win.h"
#include "support/harness.h"
#include "system/sha256.h"

namespace veldorin::test {
namespace {

constexpr DWORD kDelaiMsi = 120000;
constexpr char kCleDesinstallation[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

std::string Variable(const char* nom) {
    char v[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA(nom, v, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::string(v, n) : std::string();
}

bool SousWine() {
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// A custom action that fails ends msiexec with 1603 on Windows, 1627 under Wine.
DWORD EchecDActionPersonnalisee() {
    return SousWine() ? ERROR_FUNCTION_FAILED : ERROR_INSTALL_FAILURE;
}

std::string Paquet() {
    return Dossier(ProgrammeConstruit()) + "\\veldorin.msi";
}

// Silent, as a deployment runs it.
DWORD Msiexec(const std::string& arguments) {
    char systeme[MAX_PATH];
    GetSystemDirectoryA(systeme, MAX_PATH);
    Processus p = Lancer(std::string(systeme) + "\\msiexec.exe", arguments + " /qn");
    return AttendreFin(p, kDelaiMsi);
}

std::vector<std::string> Produits() {
    std::vector<std::string> codes;
    char code[39];
    for (DWORD i = 0; MsiEnumRelatedProductsA(VELDORIN_UPGRADE_CODE, 0, i, code) == ERROR_SUCCESS;
         ++i)
        codes.emplace_back(code);
    return codes;
}

// A value of the product's entry in Programs and Features: Windows Installer
// writes it in the 64-bit view, Wine 8's in the view of the msiexec that ran.
std::string Desinstallation(const std::string& code, const char* nom) {
    HKEY cle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (kCleDesinstallation + code).c_str(), 0,
                      KEY_READ | (SousWine() ? KEY_WOW64_32KEY : KEY_WOW64_64KEY),
                      &cle) != ERROR_SUCCESS)
        return "(absent)";
    char v[1024] = {};
    DWORD t = sizeof v - 1;
    const LONG r = RegQueryValueExA(cle, nom, nullptr, nullptr, reinterpret_cast<BYTE*>(v), &t);
    RegCloseKey(cle);
    return r == ERROR_SUCCESS ? std::string(v) : "(absent)";
}

// The inventory key as a hardware inventory reads it.
std::string Inventaire(const char* nom) {
    char v[512] = {};
    DWORD taille = sizeof v - 1;
    DWORD type = 0;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, "Software\\VELDORIN", nom,
                     RRF_RT_REG_SZ | RRF_RT_REG_DWORD | RRF_SUBKEY_WOW6464KEY, &type, v,
                     &taille) != ERROR_SUCCESS)
        return "(absente)";
    if (type == REG_DWORD) return std::to_string(*reinterpret_cast<DWORD*>(v));
    return v;
}

bool CleInventaire() {
    HKEY cle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\VELDORIN", 0, KEY_READ | KEY_WOW64_64KEY,
                      &cle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(cle);
    return true;
}

std::string Majuscules(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

class ProprietesPaquet : public testing::Test {
  protected:
    void SetUp() override {
        dossier_ = Variable("ProgramFiles") + "\\VELDORIN";
        exe_ = dossier_ + "\\veldorin.exe";
        liste_ = dossier_ + "\\LISTE-BLANCHE.DAT";
        Nettoyer();
        ASSERT_TRUE(Produits().empty()) << "a VELDORIN package that does not go away";
        ASSERT_FALSE(Existe(dossier_));
        // A prepared list where a deployment keeps it, hand-typed lines too.
        preparee_ = NouveauDossier() + "\\liste preparee.dat";
        EcrireFichier(preparee_, kPreparee);
    }
    void TearDown() override { Nettoyer(); }
    void Nettoyer() {
        for (const std::string& code : Produits()) Msiexec("/x " + code);
        ViderDossier(dossier_);
        RemoveDirectoryA(dossier_.c_str());
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, "Software\\VELDORIN", KEY_WOW64_64KEY, 0);
    }
    std::string Seul() {
        const auto codes = Produits();
        EXPECT_EQ(codes.size(), 1u);
        return codes.empty() ? "" : codes.front();
    }
    std::string Liste() {
        std::string octets;
        return LireFichier(liste_, octets) ? octets : "(absente)";
    }
    void AvecListeEnPlace() {
        ASSERT_TRUE(CreateDirectoryA(dossier_.c_str(), nullptr));
        EcrireFichier(liste_, kEnPlace);
    }
    DWORD Installer(const std::string& proprietes) {
        return Msiexec("/i \"" + Paquet() + "\" " + proprietes);
    }

    static constexpr char kPreparee[] =
        "\"C:\\Scripts\\connexion.vbs\"\r\nC:\\Outils\\inventaire.wsf\r\n";
    static constexpr char kEcrite[] =
        "\"C:\\Scripts\\connexion.vbs\"\r\n\"C:\\Outils\\inventaire.wsf\"\r\n";
    static constexpr char kEnPlace[] = "\"C:\\scripts\\local.vbs\"\r\n";
    EtatTypes types_;
    std::string dossier_, exe_, liste_, preparee_;
};

TEST_F(ProprietesPaquet, ListeCopieeSurUneMachineNeuve) {
    ASSERT_EQ(Installer("LISTE=\"" + preparee_ + "\""), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(Liste(), kEcrite) << "written as the program writes its list";
    EXPECT_EQ(DefautDe(HKEY_CLASSES_ROOT, "VBSFile\\Shell"), "Warn");
    const std::string code = Seul();
    const std::string emplacement = Desinstallation(code, "InstallLocation");
    EXPECT_EQ(lstrcmpiA(emplacement.c_str(), (dossier_ + "\\").c_str()), 0) << emplacement;

    // The inventory, as Configuration Manager or a script reads it.
    EXPECT_EQ(Inventaire("Version"), VELDORIN_VERSION_PAQUET);
    EXPECT_EQ(lstrcmpiA(Inventaire("DossierInstallation").c_str(), dossier_.c_str()), 0)
        << Inventaire("DossierInstallation");
    EXPECT_EQ(Inventaire("EntreesLocales"), "2");
    EXPECT_EQ(Inventaire("Sha256Liste"), Majuscules(Sha256Hexa(kEcrite)));

    const Processus ajout = Lancer(exe_, "/ajouter \"C:\\Scripts\\plus.vbs\"");
    ASSERT_EQ(AttendreFin(ajout, kDelaiMsi), 0u);
    EXPECT_EQ(Inventaire("EntreesLocales"), "3");
    EXPECT_EQ(Inventaire("Sha256Liste"), Majuscules(Sha256Hexa(Liste())));

    ASSERT_EQ(Msiexec("/x " + code), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(Liste(), "(absente)");
    EXPECT_FALSE(CleInventaire());
    EXPECT_FALSE(Existe(dossier_));
}

// A prepared list's pins and folder rules reach the machine's list as they
// are: LISTE= goes through /installer /liste, which reads whole lines.
TEST_F(ProprietesPaquet, ListeAvecEmpreintesEtRegleDeDossierCopieeTelleQuelle) {
    const std::string epinglee = "\"C:\\Scripts\\connexion.vbs\" sha256=" + std::string(64, 'e');
    EcrireFichier(preparee_, epinglee + "\r\n\"\\\\serveur\\NETLOGON\\*\"\r\n");
    ASSERT_EQ(Installer("LISTE=\"" + preparee_ + "\""), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(Liste(), epinglee + "\r\n\"\\\\serveur\\NETLOGON\\*\"\r\n");
    EXPECT_EQ(Inventaire("EntreesLocales"), "2");
}

// LISTE gives the list of a new machine; one already there is the machine's,
// replaced only when REMPLACERLISTE=1 says so.
TEST_F(ProprietesPaquet, ListeEnPlaceGardeeSaufAvecRemplacerListe) {
    struct Cas {
        const char* proprietes;
        const char* attendue;
    } const cas[] = {
        {"", kEnPlace},
        {"REMPLACERLISTE=0", kEnPlace},
        {"REMPLACERLISTE=1", kEcrite},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.proprietes);
        AvecListeEnPlace();
        ASSERT_EQ(Installer("LISTE=\"" + preparee_ + "\" " + c.proprietes),
                  static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(Liste(), c.attendue);
        EXPECT_EQ(Inventaire("Sha256Liste"), Majuscules(Sha256Hexa(c.attendue)));
        ASSERT_EQ(Msiexec("/x " + Seul()), static_cast<DWORD>(ERROR_SUCCESS));
        Nettoyer();
    }
}

// A prepared list that cannot be taken fails the installation, rolled back:
// a machine is never left protected with a list other than the one meant.
TEST_F(ProprietesPaquet, ListeRefuseeAnnuleLInstallation) {
    const std::string mauvaise = Dossier(preparee_) + "\\mauvaise.dat";
    EcrireFichier(mauvaise, "\"C:\\Scripts\\a.vbs\"\r\nscripts\\relatif.vbs\r\n");
    const std::string relatif = "liste.dat";
    for (const std::string& liste : {mauvaise, Dossier(preparee_) + "\\manquante.dat", relatif}) {
        SCOPED_TRACE(liste);
        EXPECT_EQ(Installer("LISTE=\"" + liste + "\""), EchecDActionPersonnalisee());
        EXPECT_TRUE(Produits().empty());
        EXPECT_FALSE(Existe(exe_));
        EXPECT_FALSE(Existe(liste_));
        EXPECT_FALSE(CleInventaire());
        EXPECT_NE(DefautDe(HKEY_CLASSES_ROOT, "VBSFile\\Shell"), "Warn");
    }
}

// A quote in LISTE would close the path's quotes and hand the program other
// arguments: the package's launch conditions refuse it before anything is
// done. (Wine's msiexec drops quotes from a property it is given: the
// package's own rule is played on the package opened with that value.)
TEST_F(ProprietesPaquet, GuillemetDansListeRefuse) {
    MsiSetInternalUI(INSTALLUILEVEL_NONE, nullptr);
    struct Cas {
        std::string liste;
        UINT attendu;
    } const cas[] = {
        {"", ERROR_SUCCESS},
        {preparee_, ERROR_SUCCESS},
        {preparee_ + "\" /remplacer-liste", ERROR_INSTALL_FAILURE},
        {"\"", ERROR_INSTALL_FAILURE},
    };
    for (const Cas& c : cas) {
        MSIHANDLE paquet = 0;
        ASSERT_EQ(MsiOpenPackageA(Paquet().c_str(), &paquet), static_cast<UINT>(ERROR_SUCCESS));
        EXPECT_EQ(MsiSetPropertyA(paquet, "LISTE", c.liste.c_str()),
                  static_cast<UINT>(ERROR_SUCCESS));
        EXPECT_EQ(MsiDoActionA(paquet, "LaunchConditions"), c.attendu) << c.liste;
        MsiCloseHandle(paquet);
    }
    EXPECT_TRUE(Produits().empty());
    EXPECT_FALSE(Existe(exe_));
}

TEST_F(ProprietesPaquet, GarderListeALaSuppression) {
    ASSERT_EQ(Installer("LISTE=\"" + preparee_ + "\""), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_EQ(Msiexec("/x " + Seul() + " GARDERLISTE=1"), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(Produits().empty());
    EXPECT_FALSE(Existe(exe_));
    EXPECT_EQ(Liste(), kEcrite) << "kept, with its folder";
    EXPECT_EQ(DefautDe(HKEY_CLASSES_ROOT, "VBSFile\\Shell"), "Open");
    EXPECT_FALSE(CleInventaire()) << "the product is gone: so is its inventory";

    // Installed again, the kept list is the machine's: LISTE does not replace it.
    ASSERT_EQ(Installer("LISTE=\"" + preparee_ + "\""), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(Liste(), kEcrite);
    EXPECT_EQ(Inventaire("EntreesLocales"), "2");
}

}  // namespace
}  // namespace veldorin::test
