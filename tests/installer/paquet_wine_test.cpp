// The Windows Installer package as an administrator deploys it: msiexec
// installs, upgrades and removes it silently. Paquet: the build's veldorin.msi;
// PaquetTemoin: the same package around a stand-in that does with the
// whitelist what the program's switches do (tests/witness/temoin_paquet.cpp);
// Paquet64: in a 64-bit prefix.
#include <windows.h>
#include <gtest/gtest.h>
#include <msi.h>
#include <shlobj.h>

#include <cstdio>
#include <vector>

#include "interception/elements_splash.h"
#include "support/dossiers_win.h"
#include "support/harness.h"

namespace veldorin::test {
namespace {

constexpr DWORD kDelaiMsi = 120000;
constexpr char kCleDesinstallation[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr char kTemoins[] = "C:\\veldorin-tests\\paquet";
constexpr const char* kTypes[] = {"JSFile",  "JSEFile", "VBSFile",     "VBEFile",
                                  "WSHFile", "WSFFile", "DocShortcut", "ShellScrap"};

std::string Variable(const char* nom) {
    char v[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA(nom, v, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::string(v, n) : std::string();
}

std::string DossierSpecial(int csidl) {
    char v[MAX_PATH] = {};
    return SUCCEEDED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, v))
               ? std::string(v)
               : "";
}

bool SousWine() {
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// A custom action that fails ends msiexec with 1603 on Windows, 1627 under Wine.
DWORD EchecDActionPersonnalisee() {
    return SousWine() ? ERROR_FUNCTION_FAILED : ERROR_INSTALL_FAILURE;
}

// Where the built packages are: veldorin.msi beside the tests, the others in paquets\.
std::string CheminPaquet(const std::string& nom) {
    return Dossier(ProgrammeConstruit()) + "\\" + nom;
}

struct Issue {
    DWORD code = STILL_ACTIVE;
    double secondes = 0;
};

// Silent, as a deployment runs it; the exit code is Windows Installer's own.
Issue Msiexec(const std::string& arguments) {
    char systeme[MAX_PATH];
    GetSystemDirectoryA(systeme, MAX_PATH);
    const ULONGLONG debut = GetTickCount64();
    Processus p = Lancer(std::string(systeme) + "\\msiexec.exe", arguments + " /qn");
    Issue issue;
    issue.code = AttendreFin(p, kDelaiMsi);
    issue.secondes = static_cast<double>(GetTickCount64() - debut) / 1000;
    return issue;
}

// The products of the package's family installed on the machine.
std::vector<std::string> Produits() {
    std::vector<std::string> codes;
    char code[39];
    for (DWORD i = 0; MsiEnumRelatedProductsA(VELDORIN_UPGRADE_CODE, 0, i, code) == ERROR_SUCCESS;
         ++i)
        codes.emplace_back(code);
    return codes;
}

std::string InfoProduit(const std::string& code, const char* propriete) {
    char v[MAX_PATH] = {};
    DWORD n = MAX_PATH;
    return MsiGetProductInfoA(code.c_str(), propriete, v, &n) == ERROR_SUCCESS ? std::string(v, n)
                                                                               : "";
}

// The registry view of the entries of Programs and Features: Windows Installer
// writes them in the 64-bit view even for a 32-bit package, Wine 8's in the
// view of the msiexec that ran.
REGSAM VueDesinstallation() {
    return SousWine() ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
}

// A value of the product's entry in Programs and Features, "(absent)" when
// there is none.
std::string Desinstallation(const std::string& code, const char* nom) {
    HKEY cle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (kCleDesinstallation + code).c_str(), 0,
                      KEY_READ | VueDesinstallation(), &cle) != ERROR_SUCCESS)
        return "(absent)";
    char v[1024] = {};
    DWORD t = sizeof v - 1;
    const LONG r = RegQueryValueExA(cle, nom, nullptr, nullptr, reinterpret_cast<BYTE*>(v), &t);
    RegCloseKey(cle);
    return r == ERROR_SUCCESS ? std::string(v) : "(absent)";
}

bool CleDesinstallation(const std::string& code) {
    HKEY cle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (kCleDesinstallation + code).c_str(), 0,
                      KEY_READ | VueDesinstallation(), &cle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(cle);
    return true;
}

struct Raccourci {
    bool lu = false;
    std::wstring cible, arguments, dossier;
};

Raccourci LireRaccourci(const std::string& lnk) {
    Raccourci r;
    IShellLinkW* lien = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&lien))))
        return r;
    IPersistFile* fichier = nullptr;
    if (SUCCEEDED(lien->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&fichier)))) {
        const std::wstring chemin(lnk.begin(), lnk.end());
        if (SUCCEEDED(fichier->Load(chemin.c_str(), STGM_READ))) {
            wchar_t v[MAX_PATH] = {};
            r.lu = SUCCEEDED(lien->GetPath(v, MAX_PATH, nullptr, SLGP_RAWPATH));
            r.cible = v;
            v[0] = 0;
            lien->GetArguments(v, MAX_PATH);
            r.arguments = v;
            v[0] = 0;
            lien->GetWorkingDirectory(v, MAX_PATH);
            r.dossier = v;
        }
        fichier->Release();
    }
    lien->Release();
    return r;
}

void Mesure(const char* quoi, double valeur, const char* unite) {
    std::printf("[ mesure ] %s : %.2f %s\n", quoi, valeur, unite);
}

// The machine without the package, before and after each test: whatever of its
// family is installed is removed, and what the tests left in its folder.
class SansPaquet : public testing::Test {
  protected:
    void SetUp() override {
        CoInitialize(nullptr);
        dossier_ = Variable("ProgramFiles") + "\\VELDORIN";
        exe_ = dossier_ + "\\veldorin.exe";
        liste_ = dossier_ + "\\LISTE-BLANCHE.DAT";
        // Windows Installer puts a per-machine package's shortcuts in the
        // all-users Start menu; Wine's puts them in the user's whatever
        // ALLUSERS says.
        raccourci_ =
            DossierSpecial(SousWine() ? CSIDL_PROGRAMS : CSIDL_COMMON_PROGRAMS) + "\\VELDORIN.lnk";
        Nettoyer();
        ASSERT_TRUE(Produits().empty()) << "a VELDORIN package that does not go away";
        ASSERT_FALSE(Existe(dossier_));
    }
    void TearDown() override {
        Nettoyer();
        CoUninitialize();
    }
    void Nettoyer() {
        DeleteFileA((std::string(kTemoins) + "\\echec.txt").c_str());
        for (const std::string& code : Produits()) Msiexec("/x " + code);
        ViderDossier(dossier_);
        RemoveDirectoryA(dossier_.c_str());
        DeleteFileA(raccourci_.c_str());
        ViderDossier(kTemoins);
    }
    std::string Seul() {
        const auto codes = Produits();
        EXPECT_EQ(codes.size(), 1u);
        return codes.empty() ? "" : codes.front();
    }
    std::string dossier_, exe_, liste_, raccourci_;
};

// The build's own package around the real program. The whitelist is put in place
// first, as where VELDORIN was in use before: the program the package starts
// then has no first run to hold the installation with its window.
class Paquet : public SansPaquet {
  protected:
    void SetUp() override {
        SansPaquet::SetUp();
        if (HasFatalFailure()) return;
        EcrireFichier(liste_, kListe);
    }
    static constexpr char kListe[] = "\"C:\\scripts\\autorise.vbs\"\r\n";

    // A machine where VELDORIN never was: no folder, no whitelist.
    void MachineNeuve() {
        DeleteFileA(liste_.c_str());
        RemoveDirectoryA(dossier_.c_str());
        ASSERT_FALSE(Existe(dossier_));
    }
    // The eight types' default verb runs the installed program.
    void VerifierCrochets() {
        for (const char* t : kTypes) {
            EXPECT_EQ(DefautDe(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell"), "Warn") << t;
            EXPECT_EQ(
                lstrcmpiA(
                    DefautDe(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell\\Warn\\Command").c_str(),
                    ("\"" + exe_ + "\" %1").c_str()),
                0)
                << t;
        }
        const Processus v = Lancer(exe_, "/verifier");
        EXPECT_EQ(AttendreFin(v, kDelaiMsi), 0u) << "/verifier of the installed program";
    }
    std::vector<std::string> Verbes() {
        std::vector<std::string> v;
        for (const char* t : kTypes)
            v.push_back(DefautDe(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell"));
        return v;
    }
    // Double-clicks through `ouvrir` of a listed script and an unlisted one:
    // the first runs, the other shows the banner and does not.
    template <typename F>
    void ListeLanceeAutreBloquee(F ouvrir) {
        const std::string scripts = NouveauDossier();
        const std::string marqueur = scripts + "\\marqueur.txt";
        const std::string autorise = scripts + "\\autorise.vbs";
        const std::string bloque = scripts + "\\bloque.vbs";
        EcrireFichier(autorise, ScriptVbs(marqueur));
        EcrireFichier(bloque, ScriptVbs(marqueur));
        const Processus ajout = Lancer(exe_, "/ajouter \"" + autorise + "\"");
        ASSERT_EQ(AttendreFin(ajout, kDelaiMsi), 0u);
        // What `ouvrir` started is kept to the end: letting it go ends it.
        Processus lance = ouvrir(autorise);
        EXPECT_TRUE(AttendreFichier(marqueur, kDelaiScript)) << "the listed script runs";
        DeleteFileA(marqueur.c_str());
        Processus banniereLancee = ouvrir(bloque);
        HWND banniere = nullptr;
        EXPECT_TRUE(Attendre(
            [&] {
                return (banniere = FindWindowW(VELDORIN_CLASSE_SPLASH, nullptr)) != nullptr &&
                       IsWindowVisible(banniere);
            },
            kDelaiScript))
            << "the unlisted one shows the banner";
        EXPECT_FALSE(AttendreFichier(marqueur, 1500)) << "and does not run";
        if (banniere != nullptr) PostMessageW(banniere, WM_CHAR, 27, 0);
        EXPECT_TRUE(Attendre(
            [&] { return FindWindowW(VELDORIN_CLASSE_SPLASH, nullptr) == nullptr; }, kDelaiScript));
    }
    static constexpr DWORD kDelaiScript = 20000;
    EtatTypes types_;
};

TEST_F(Paquet, InstalleEtRetireLeProgrammeSonRaccourciEtSonEntree) {
    std::string paquet;
    ASSERT_TRUE(LireFichier(CheminPaquet("veldorin.msi"), paquet));
    Mesure("taille de veldorin.msi", static_cast<double>(paquet.size()) / 1024, "Kio");

    const Issue installation = Msiexec("/i \"" + CheminPaquet("veldorin.msi") + "\"");
    ASSERT_EQ(installation.code, static_cast<DWORD>(ERROR_SUCCESS));
    Mesure("installation silencieuse", installation.secondes, "s");

    std::string construit, installe;
    ASSERT_TRUE(LireFichier(ProgrammeConstruit(), construit));
    ASSERT_TRUE(LireFichier(exe_, installe)) << exe_;
    EXPECT_EQ(installe, construit);

    const Raccourci r = LireRaccourci(raccourci_);
    ASSERT_TRUE(r.lu) << raccourci_;
    EXPECT_EQ(lstrcmpiW(r.cible.c_str(), Large(exe_).c_str()), 0) << r.cible;
    EXPECT_EQ(r.arguments, L"") << "the settings window is the program without argument";
    EXPECT_EQ(lstrcmpiW(r.dossier.c_str(), Large(dossier_ + "\\").c_str()), 0) << r.dossier;

    const std::string code = Seul();
    ASSERT_FALSE(code.empty());
    EXPECT_EQ(Desinstallation(code, "DisplayName"), "VELDORIN");
    EXPECT_EQ(Desinstallation(code, "DisplayVersion"), VELDORIN_VERSION_PAQUET);
    EXPECT_EQ(Desinstallation(code, "Publisher"), "VELDORIN");
    const std::string desinstaller = Desinstallation(code, "UninstallString");
    EXPECT_EQ(lstrcmpiA(desinstaller.substr(0, 12).c_str(), "MsiExec.exe "), 0) << desinstaller;
    EXPECT_NE(desinstaller.find(code), std::string::npos) << desinstaller;
    // The icon of Programs and Features: Windows writes its path as DisplayIcon
    // from ARPPRODUCTICON, Wine 8 only registers it with the product.
    const std::string icone =
        SousWine() ? InfoProduit(code, "ProductIcon") : Desinstallation(code, "DisplayIcon");
    std::string ico;
    ASSERT_TRUE(LireFichier(icone, ico)) << icone;
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(ico.substr(0, 4), std::string("\0\0\1\0", 4)) << "an .ico file";
    EXPECT_EQ(ico[4], 4) << "its four sizes";

    const Issue suppression = Msiexec("/x " + code);
    ASSERT_EQ(suppression.code, static_cast<DWORD>(ERROR_SUCCESS));
    Mesure("suppression silencieuse", suppression.secondes, "s");
    EXPECT_FALSE(Existe(exe_));
    EXPECT_FALSE(Existe(raccourci_));
    EXPECT_FALSE(CleDesinstallation(code));
    EXPECT_TRUE(Produits().empty());
}

TEST_F(Paquet, MiseAJourDUneVersionAnterieureGardeLaListe) {
    ASSERT_EQ(Msiexec("/i \"" + CheminPaquet("paquets\\veldorin-ancien.msi") + "\"").code,
              static_cast<DWORD>(ERROR_SUCCESS));
    const std::string ancien = Seul();
    EXPECT_EQ(Desinstallation(ancien, "DisplayVersion"), VELDORIN_VERSION_ANCIENNE);

    ASSERT_EQ(Msiexec("/i \"" + CheminPaquet("veldorin.msi") + "\"").code,
              static_cast<DWORD>(ERROR_SUCCESS));
    const std::string nouveau = Seul();
    EXPECT_NE(nouveau, ancien);
    EXPECT_EQ(Desinstallation(nouveau, "DisplayVersion"), VELDORIN_VERSION_PAQUET);
    EXPECT_FALSE(CleDesinstallation(ancien));
    std::string liste;
    ASSERT_TRUE(LireFichier(liste_, liste));
    EXPECT_EQ(liste, kListe);
    EXPECT_TRUE(Existe(exe_));
    EXPECT_TRUE(Existe(raccourci_));
    // The old version's removal did not restore the verbs.
    VerifierCrochets();
}

// The real program: the rebuilt package's upgrade keeps the hooks and the list.
TEST_F(Paquet, MemeVersionReconstruiteRemplaceLaPremiere) {
    ASSERT_EQ(Msiexec("/i \"" + CheminPaquet("veldorin.msi") + "\"").code,
              static_cast<DWORD>(ERROR_SUCCESS));
    const std::string premier = Seul();
    ASSERT_EQ(Msiexec("/i \"" + CheminPaquet("paquets\\veldorin-rebati.msi") + "\"").code,
              static_cast<DWORD>(ERROR_SUCCESS));
    const std::string second = Seul();
    EXPECT_NE(second, premier);
    EXPECT_FALSE(CleDesinstallation(premier));
    EXPECT_EQ(Desinstallation(second, "DisplayVersion"), VELDORIN_VERSION_PAQUET);
    std::string liste;
    ASSERT_TRUE(LireFichier(liste_, liste));
    EXPECT_EQ(liste, kListe);
    VerifierCrochets();
}

TEST_F(Paquet, SurUneMachineNeuveInstalleLesCrochetsSansAttendrePuisLesRetire) {
    MachineNeuve();
    const char* source = "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\VELDORIN";
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, source);
    const Issue installation = Msiexec("/i \"" + CheminPaquet("veldorin.msi") + "\"");
    ASSERT_EQ(installation.code, static_cast<DWORD>(ERROR_SUCCESS))
        << "259: still running, a window waits";
    Mesure("installation silencieuse, machine neuve", installation.secondes, "s");
    std::string liste;
    ASSERT_TRUE(LireFichier(liste_, liste)) << "made by /installer";
    EXPECT_EQ(liste, "");
    VerifierCrochets();
    // A whole installation: the event source and the journal's folder too.
    EXPECT_EQ(TexteDe(HKEY_LOCAL_MACHINE, source, "EventMessageFile"), exe_);
    char donnees[MAX_PATH] = "";
    GetEnvironmentVariableA("ProgramData", donnees, MAX_PATH);
    const std::string journal = std::string(donnees) + "\\VELDORIN";
    EXPECT_TRUE(GetFileAttributesA(journal.c_str()) & FILE_ATTRIBUTE_DIRECTORY) << journal;
    EXPECT_TRUE(ProprietaireSur(journal)) << journal;
    EXPECT_FALSE(AutruiPeutModifier(journal)) << journal;
    ListeLanceeAutreBloquee([](const std::string& script) { return Ouvrir(script); });

    const Issue suppression = Msiexec("/x " + Seul());
    ASSERT_EQ(suppression.code, static_cast<DWORD>(ERROR_SUCCESS));
    Mesure("suppression silencieuse, crochets retires", suppression.secondes, "s");
    EXPECT_FALSE(CleExiste(HKEY_LOCAL_MACHINE, source));
    for (const char* t : kTypes)
        EXPECT_EQ(DefautDe(HKEY_CLASSES_ROOT, std::string(t) + "\\Shell"), "Open") << t;
    EXPECT_TRUE(Attendre([] { return !CleExiste(HKEY_CLASSES_ROOT, "VBSFile\\Shell\\Warn"); },
                         kDelaiScript));
    EXPECT_FALSE(Existe(liste_));
    EXPECT_FALSE(Existe(exe_));
    EXPECT_FALSE(Existe(dossier_));
    EXPECT_TRUE(Produits().empty());
}

TEST_F(Paquet, InstallerRefuseAnnuleLInstallation) {
    MachineNeuve();
    const std::vector<std::string> avant = Verbes();
    {
        SansDroits sansDroits;
        EXPECT_EQ(Msiexec("/i \"" + CheminPaquet("veldorin.msi") + "\"").code,
                  EchecDActionPersonnalisee());
    }
    EXPECT_TRUE(Produits().empty());
    EXPECT_FALSE(Existe(exe_));
    EXPECT_FALSE(Existe(liste_));
    EXPECT_FALSE(Existe(dossier_));
    EXPECT_FALSE(Existe(raccourci_));
    EXPECT_EQ(Verbes(), avant);
}

TEST_F(Paquet, VersionAnterieureRefuseeSurUneVersionPlusRecente) {
    ASSERT_EQ(Msiexec("/i \"" + CheminPaquet("veldorin.msi") + "\"").code,
              static_cast<DWORD>(ERROR_SUCCESS));
    const std::string code = Seul();
    EXPECT_EQ(Msiexec("/i \"" + CheminPaquet("paquets\\veldorin-ancien.msi") + "\"").code,
              static_cast<DWORD>(ERROR_INSTALL_FAILURE));
    EXPECT_EQ(Produits(), std::vector<std::string>{code});
    EXPECT_EQ(Desinstallation(code, "DisplayVersion"), VELDORIN_VERSION_PAQUET);
    EXPECT_TRUE(Existe(exe_));
}

// The package's custom actions, seen through the stand-in's journal.
class PaquetTemoin : public SansPaquet {
  protected:
    std::string Journal() {
        std::string j;
        LireFichier(std::string(kTemoins) + "\\journal.txt", j);
        return j;
    }
    void Echouer(const std::string& commande) {
        ASSERT_TRUE(EcrireOctets(std::string(kTemoins) + "\\echec.txt", commande));
    }
    const std::string temoin_ = CheminPaquet("paquets\\temoin.msi");
    const std::string ancien_ = CheminPaquet("paquets\\temoin-ancien.msi");
    const std::string rebati_ = CheminPaquet("paquets\\temoin-rebati.msi");
};

TEST_F(PaquetTemoin, InstallerALInstallationDesinstallerALaSuppressionQuiNeLaissePasDeDossier) {
    ASSERT_EQ(Msiexec("/i \"" + temoin_ + "\"").code, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(Journal(), "/installer\r\n");
    EXPECT_TRUE(Existe(liste_)) << "made by the program, not by the package";

    ASSERT_EQ(Msiexec("/x " + Seul()).code, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(Journal(), "/installer\r\n/desinstaller\r\n");
    EXPECT_FALSE(Existe(dossier_)) << "the list gone, the folder goes too";
    EXPECT_FALSE(Existe(raccourci_));
}

TEST_F(PaquetTemoin, MiseAJourNeDesinstallePasLAncienneVersion) {
    ASSERT_EQ(Msiexec("/i \"" + ancien_ + "\"").code, static_cast<DWORD>(ERROR_SUCCESS));
    const std::string liste = "\"C:\\scripts\\autorise.vbs\"\r\n";
    EcrireFichier(liste_, liste);

    ASSERT_EQ(Msiexec("/i \"" + temoin_ + "\"").code, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(Journal(), "/installer\r\n/installer\r\n") << "no /desinstaller: the hooks stay";
    std::string lue;
    ASSERT_TRUE(LireFichier(liste_, lue));
    EXPECT_EQ(lue, liste);
    const std::string code = Seul();
    EXPECT_EQ(Desinstallation(code, "DisplayVersion"), VELDORIN_VERSION_PAQUET);

    // The upgraded product removes as any other.
    ASSERT_EQ(Msiexec("/x " + code).code, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(Journal(), "/installer\r\n/installer\r\n/desinstaller\r\n");
    EXPECT_FALSE(Existe(dossier_));
}

// A package built again at the same version has its own ProductCode: it
// replaces the installed one, as a newer version does, and keeps the list.
TEST_F(PaquetTemoin, MemeVersionReconstruiteRemplaceLaPremiere) {
    ASSERT_EQ(Msiexec("/i \"" + temoin_ + "\"").code, static_cast<DWORD>(ERROR_SUCCESS));
    const std::string premier = Seul();
    const std::string liste = "\"C:\\scripts\\autorise.vbs\"\r\n";
    EcrireFichier(liste_, liste);

    ASSERT_EQ(Msiexec("/i \"" + rebati_ + "\"").code, static_cast<DWORD>(ERROR_SUCCESS));
    const std::vector<std::string> produits = Produits();
    ASSERT_EQ(produits.size(), 1u) << "one entry in Programs and Features";
    EXPECT_NE(produits.front(), premier);
    EXPECT_FALSE(CleDesinstallation(premier));
    EXPECT_EQ(Journal(), "/installer\r\n/installer\r\n") << "no /desinstaller: the hooks stay";
    std::string lue;
    ASSERT_TRUE(LireFichier(liste_, lue));
    EXPECT_EQ(lue, liste);

    ASSERT_EQ(Msiexec("/x " + produits.front()).code, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(Journal(), "/installer\r\n/installer\r\n/desinstaller\r\n");
    EXPECT_FALSE(Existe(dossier_));
    EXPECT_TRUE(Produits().empty());
}

TEST_F(PaquetTemoin, EchecDInstallerAnnuleLInstallation) {
    Echouer("/installer");
    EXPECT_EQ(Msiexec("/i \"" + temoin_ + "\"").code, EchecDActionPersonnalisee());
    EXPECT_EQ(Journal().substr(0, 12), "/installer\r\n");
    EXPECT_TRUE(Produits().empty());
    EXPECT_FALSE(Existe(exe_));
    EXPECT_FALSE(Existe(dossier_));
    EXPECT_FALSE(Existe(raccourci_));
}

TEST_F(PaquetTemoin, EchecDeDesinstallerGardeLeProduit) {
    ASSERT_EQ(Msiexec("/i \"" + temoin_ + "\"").code, static_cast<DWORD>(ERROR_SUCCESS));
    const std::string code = Seul();
    Echouer("/desinstaller");
    EXPECT_EQ(Msiexec("/x " + code).code, EchecDActionPersonnalisee());
    // The program its hooks name is still there, with its list.
    EXPECT_TRUE(Existe(exe_));
    EXPECT_TRUE(Existe(liste_));
    EXPECT_TRUE(Existe(raccourci_));
    // Windows rolls the product's registration back too; Wine 8 unregisters it
    // all the same.
    if (!SousWine()) {
        EXPECT_EQ(Produits(), std::vector<std::string>{code});
        EXPECT_TRUE(CleDesinstallation(code));
    } else {
        // Its component stays registered to it, which would keep the program's
        // file at every later removal: installed again, it goes as any other.
        DeleteFileA((std::string(kTemoins) + "\\echec.txt").c_str());
        EXPECT_EQ(Msiexec("/i \"" + temoin_ + "\"").code, static_cast<DWORD>(ERROR_SUCCESS));
    }
}

// On 64-bit Windows the 32-bit package goes into Program Files (x86).
class Paquet64 : public Paquet {};

TEST_F(Paquet64, InstalleDansProgramFilesX86) {
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    ASSERT_TRUE(wow64) << "these tests run in a 64-bit prefix";
    EXPECT_EQ(lstrcmpiA(dossier_.c_str(), (Variable("ProgramFiles(x86)") + "\\VELDORIN").c_str()),
              0)
        << dossier_;

    ASSERT_EQ(Msiexec("/i \"" + CheminPaquet("veldorin.msi") + "\"").code,
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(Existe(exe_)) << exe_;
    EXPECT_FALSE(Existe(Variable("ProgramW6432") + "\\VELDORIN"));
    const std::string code = Seul();
    EXPECT_EQ(Desinstallation(code, "DisplayVersion"), VELDORIN_VERSION_PAQUET);
    EXPECT_TRUE(Existe(raccourci_));

    ASSERT_EQ(Msiexec("/x " + code).code, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_FALSE(Existe(exe_));
    EXPECT_FALSE(CleDesinstallation(code));
}

TEST_F(Paquet64, LesCrochetsServentUnProgramme64Bits) {
    MachineNeuve();
    ASSERT_EQ(Msiexec("/i \"" + CheminPaquet("veldorin.msi") + "\"").code,
              static_cast<DWORD>(ERROR_SUCCESS));
    VerifierCrochets();
    const std::string ouvrir64 = Dossier(ProgrammeConstruit()) + "\\ouvrir64.exe";
    ListeLanceeAutreBloquee([&](const std::string& script) {
        Processus o = Lancer(ouvrir64, script);
        EXPECT_EQ(AttendreFin(o, kDelaiScript), 0u);
        return o;
    });
}

}  // namespace
}  // namespace veldorin::test
