// The switches a fleet's tools drive: their line captured through a file and
// a pipe as a detection script captures it, /importer and /lister, and the
// inventory key that follows every save of the list.
#include <windows.h>
#include <gtest/gtest.h>

#include "interception/elements_splash.h"
#include "policy/policy.h"
#include "settings/elements_fenetres.h"
#include "support/harness.h"
#include "system/sha256.h"
#include "veldorin_version.h"
#include "whitelist/inventaire_win.h"

namespace veldorin::test {
namespace {

constexpr DWORD kDelai = 20000;

enum class Vers { Fichier, Tube };

struct Capture {
    DWORD code = STILL_ACTIVE;
    std::string octets;
};

// The switch with its standard output sent to a file or a pipe, as cmd's '>'
// and '|' and PowerShell's capture send it; no console of its own.
Capture Capturer(const std::string& exe, const std::string& texte, Vers vers,
                 const std::string& dossier) {
    Capture c;
    SECURITY_ATTRIBUTES heritable{sizeof heritable, nullptr, TRUE};
    const std::string fichier = dossier + "\\sortie.txt";
    HANDLE ecriture = INVALID_HANDLE_VALUE, lecture = INVALID_HANDLE_VALUE;
    if (vers == Vers::Fichier) {
        ecriture = CreateFileA(fichier.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &heritable,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    } else if (!CreatePipe(&lecture, &ecriture, &heritable, 0)) {
        ADD_FAILURE() << "CreatePipe";
        return c;
    }
    EXPECT_NE(ecriture, INVALID_HANDLE_VALUE);
    if (lecture != INVALID_HANDLE_VALUE) SetHandleInformation(lecture, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = INVALID_HANDLE_VALUE;
    si.hStdOutput = ecriture;
    si.hStdError = ecriture;
    std::string ligne = "\"" + exe + "\" " + texte;
    PROCESS_INFORMATION pi{};
    const BOOL lance = CreateProcessA(exe.c_str(), ligne.data(), nullptr, nullptr, TRUE,
                                      DETACHED_PROCESS, nullptr, nullptr, &si, &pi);
    CloseHandle(ecriture);
    EXPECT_TRUE(lance) << ligne;
    if (!lance) {
        if (lecture != INVALID_HANDLE_VALUE) CloseHandle(lecture);
        return c;
    }
    if (lecture != INVALID_HANDLE_VALUE) {
        // Read to its end while it runs: a full pipe would hold it up.
        char bloc[4096];
        DWORD lus = 0;
        while (ReadFile(lecture, bloc, sizeof bloc, &lus, nullptr) && lus > 0)
            c.octets.append(bloc, lus);
        CloseHandle(lecture);
    }
    if (WaitForSingleObject(pi.hProcess, kDelai) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    GetExitCodeProcess(pi.hProcess, &c.code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    if (vers == Vers::Fichier) {
        EXPECT_TRUE(LireFichier(fichier, c.octets));
    }
    return c;
}

// A text in the bytes of a code page.
std::string Octets(const std::wstring& texte, UINT page) {
    const int n = WideCharToMultiByte(page, 0, texte.data(), static_cast<int>(texte.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(page, 0, texte.data(), static_cast<int>(texte.size()), s.data(), n,
                            nullptr, nullptr);
    return s;
}

// The code page a redirected line is read in here: this console's, or the
// OEM one without a console.
UINT PageAttendue() {
    const UINT page = GetConsoleOutputCP();
    return page != 0 ? page : GetOEMCP();
}

std::string Ligne(const std::wstring& texte, UINT page = PageAttendue()) {
    return Octets(L"VELDORIN : " + texte + L"\r\n", page);
}

std::string Majuscules(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The inventory key as a fleet's tool reads it: 64-bit view.
struct Inventaire {
    bool cle = false;
    std::wstring version, dossier, sha256;
    DWORD entrees = 0;
    bool avecEntrees = false;
};

std::wstring TexteInventaire(HKEY cle, const wchar_t* nom) {
    wchar_t v[512] = {};
    DWORD type = 0, taille = sizeof v - sizeof(wchar_t);
    if (RegQueryValueExW(cle, nom, nullptr, &type, reinterpret_cast<BYTE*>(v), &taille) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return L"(absente)";
    return v;
}

Inventaire LireInventaire() {
    Inventaire i;
    HKEY cle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\VELDORIN", 0, KEY_READ | KEY_WOW64_64KEY,
                      &cle) != ERROR_SUCCESS)
        return i;
    i.cle = true;
    i.version = TexteInventaire(cle, L"Version");
    i.dossier = TexteInventaire(cle, L"DossierInstallation");
    i.sha256 = TexteInventaire(cle, L"Sha256Liste");
    DWORD type = 0, taille = sizeof i.entrees;
    i.avecEntrees =
        RegQueryValueExW(cle, L"EntreesLocales", nullptr, &type,
                         reinterpret_cast<BYTE*>(&i.entrees), &taille) == ERROR_SUCCESS &&
        type == REG_DWORD;
    RegCloseKey(cle);
    return i;
}

void EffacerInventaire() {
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, L"Software\\VELDORIN", KEY_WOW64_64KEY, 0);
}

// The machine's policy as the Group Policy client writes it, gone after.
class StrategieTemporaire {
  public:
    StrategieTemporaire() { Effacer(); }
    ~StrategieTemporaire() { Effacer(); }
    void Entree(const wchar_t* nom, const std::wstring& chemin) {
        Poser(std::wstring(kCleStrategie) + L"\\" + kSousCleListeBlanche, nom, REG_SZ,
              chemin.c_str(), static_cast<DWORD>((chemin.size() + 1) * sizeof(wchar_t)));
    }
    void Dword(const wchar_t* nom, DWORD n) { Poser(kCleStrategie, nom, REG_DWORD, &n, sizeof n); }

  private:
    static void Effacer() {
        HKEY parent = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Policies", 0,
                          KEY_ALL_ACCESS | KEY_WOW64_64KEY, &parent) != ERROR_SUCCESS)
            return;
        RegDeleteTreeW(parent, L"VELDORIN");
        RegCloseKey(parent);
    }
    static void Poser(const std::wstring& cle, const wchar_t* nom, DWORD type, const void* octets,
                      DWORD taille) {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, cle.c_str(), 0, nullptr, 0,
                                  KEY_WRITE | KEY_WOW64_64KEY, nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(k, nom, 0, type, static_cast<const BYTE*>(octets), taille),
                  ERROR_SUCCESS);
        RegCloseKey(k);
    }
};

class InterrupteursFlotte : public testing::Test {
  protected:
    void SetUp() override {
        dossier_ = NouveauDossier();
        inst_ = test::Installer(dossier_ + "\\Programme");
        ouvrirJs_.Ecrire(REG_EXPAND_SZ, kCommandeWindows);
        EffacerInventaire();
    }
    void TearDown() override { EffacerInventaire(); }
    Capture Jouer(const std::string& texte, Vers vers = Vers::Tube) {
        return Capturer(inst_.exe, texte, vers, dossier_);
    }
    std::string Liste() {
        std::string octets;
        return LireFichier(inst_.liste, octets) ? octets : "(absente)";
    }
    std::wstring Dossier() const { return Large(inst_.dossier, CP_ACP); }
    // The journal of a machine of its own.
    std::string Journal() {
        std::string j;
        LireFichier(donnees_ + "\\VELDORIN\\journal.txt", j);
        return j;
    }

    EtatTypes types_;
    ValeurTemporaire ouvrirJs_{HKEY_CLASSES_ROOT, "JSFile\\Shell\\Open\\Command", ""};
    std::string dossier_;
    Installation inst_;
    std::string donnees_ = NouveauDossier("-donnees");
    VariableTemporaire programData_{"ProgramData", donnees_};
};

// What a detection script captures: the same line as on a console and the
// same exit code, through a file and through a pipe, in the code page the
// console that started it reads.
TEST_F(InterrupteursFlotte, LaLigneSurLaSortieRedirigee) {
    EcrireFichier(inst_.liste, "");
    for (const Vers vers : {Vers::Fichier, Vers::Tube}) {
        SCOPED_TRACE(vers == Vers::Fichier ? "fichier" : "tube");
        DeleteFileA(inst_.liste.c_str());
        EcrireFichier(inst_.liste, "");
        // Nothing hooked: .js (bit 0) and .vbs (bit 2) at least.
        const Capture verifier = Jouer("/verifier", vers);
        EXPECT_EQ(verifier.code & 0b101u, 0b101u) << verifier.code;
        EXPECT_EQ(
            verifier.octets.rfind(Octets(L"VELDORIN : types non protégés :", PageAttendue()), 0),
            0u)
            << verifier.octets;
        EXPECT_EQ(verifier.octets.find("\r\n"), verifier.octets.size() - 2) << "one line";

        const Capture ajout = Jouer("/ajouter \"C:\\Mes Scripts\\\xe9t\xe9.vbs\"", vers);
        EXPECT_EQ(ajout.code, 0u);
        EXPECT_EQ(ajout.octets, Ligne(L"« C:\\Mes Scripts\\été.vbs » ajouté à la liste blanche."));
        const Capture usage = Jouer("/wsh", vers);
        EXPECT_EQ(usage.code, 2u);
        EXPECT_EQ(usage.octets,
                  Ligne(L"argument inconnu, manquant ou en trop ; rien n'est changé."));
    }
}

// A console set to UTF-8 (chcp 65001) gets UTF-8 through its redirection.
TEST_F(InterrupteursFlotte, LaPageDeCodeDeLaConsoleQuiLance) {
    EcrireFichier(inst_.liste, "");
    const HANDLE sorties[] = {GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_ERROR_HANDLE)};
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    const UINT page = GetConsoleOutputCP();
    ASSERT_TRUE(SetConsoleOutputCP(CP_UTF8));
    const Capture c = Jouer("/ajouter \"C:\\\xe9t\xe9.vbs\"", Vers::Fichier);
    SetConsoleOutputCP(page);
    FreeConsole();
    SetStdHandle(STD_OUTPUT_HANDLE, sorties[0]);
    SetStdHandle(STD_ERROR_HANDLE, sorties[1]);
    EXPECT_EQ(c.code, 0u);
    EXPECT_EQ(c.octets, Ligne(L"« C:\\été.vbs » ajouté à la liste blanche.", CP_UTF8));
}

// As an administrator's detection batch runs it: cmd waits for the program
// in a batch, sends its line to the file, and has its exit code.
TEST_F(InterrupteursFlotte, DepuisUnFichierDeCommandes) {
    EcrireFichier(inst_.liste, "");
    const std::string lot = dossier_ + "\\detecter.cmd";
    const std::string sortie = dossier_ + "\\verdict.txt";
    EcrireFichier(lot, "@\"" + inst_.exe + "\" /verifier > \"" + sortie +
                           "\"\r\n@echo code=%ERRORLEVEL%> \"" + dossier_ + "\\code.txt\"\r\n");
    char systeme[MAX_PATH];
    GetSystemDirectoryA(systeme, MAX_PATH);
    const Processus p = Lancer(std::string(systeme) + "\\cmd.exe", "/c \"" + lot + "\"");
    // echo leaves ERRORLEVEL as it is: the batch ends with the program's code.
    const DWORD fin = AttendreFin(p, kDelai);
    std::string verdict, code;
    ASSERT_TRUE(LireFichier(sortie, verdict));
    ASSERT_TRUE(LireFichier(dossier_ + "\\code.txt", code));
    ASSERT_EQ(code.rfind("code=", 0), 0u) << code;
    code = code.substr(5);
    EXPECT_EQ(verdict.rfind(Octets(L"VELDORIN : types non protégés :", PageAttendue()), 0), 0u)
        << verdict;
    EXPECT_EQ(std::stoul(code) & 0b101u, 0b101u) << code;
    EXPECT_EQ(std::stoul(code) & ~0xFFu, 0u) << code;
    EXPECT_EQ(fin, std::stoul(code));
}

TEST_F(InterrupteursFlotte, ImporterAjouteCeQuiManqueSansDoublon) {
    const std::string depart = "\"C:\\scripts\\a.vbs\"\r\n";
    const std::string fichier = dossier_ + "\\commune.dat";
    EcrireFichier(fichier,
                  "\"c:\\SCRIPTS\\A.VBS\"\r\n\"C:\\partage\\b.vbs\"\r\nC:\\partage\\c.js\r\n"
                  "\r\n\"C:\\PARTAGE\\B.VBS\"\r\n");
    EXPECT_EQ(Jouer("/importer \"" + fichier + "\"").code, 3u) << "no list: not installed";
    EXPECT_EQ(Liste(), "(absente)");

    // Installed, so that the journal has its folder.
    ASSERT_EQ(Jouer("/installer").code, 0u);
    EcrireFichier(inst_.liste, depart);
    const Capture c = Jouer("/importer \"" + fichier + "\"");
    EXPECT_EQ(c.code, 0u);
    EXPECT_EQ(c.octets, Ligne(L"« " + Large(fichier, CP_ACP) +
                              L" » importé : 2 entrée(s) ajoutée(s), 2 déjà dans la liste "
                              L"blanche."));
    const std::string apres = depart + "\"C:\\partage\\b.vbs\"\r\n\"C:\\partage\\c.js\"\r\n";
    EXPECT_EQ(Liste(), apres);
    EXPECT_NE(Journal().find("\t2100\t"), std::string::npos) << Journal();

    // Again: nothing to add, nothing written.
    const Capture encore = Jouer("/importer \"" + fichier + "\"");
    EXPECT_EQ(encore.code, 0u);
    EXPECT_NE(encore.octets.find(Octets(L"0 entrée(s) ajoutée(s), 4 déjà", PageAttendue())),
              std::string::npos)
        << encore.octets;
    EXPECT_EQ(Liste(), apres);

    // A list saved by Notepad in UTF-8, with its mark.
    const std::string utf8 = dossier_ + "\\utf8.dat";
    EcrireFichier(utf8, "\xEF\xBB\xBF\"C:\\D\xC3\xA9p\xC3\xB4t\\\xC3\xA9t\xC3\xA9.vbs\"\r\n");
    EXPECT_EQ(Jouer("/importer \"" + utf8 + "\"").code, 0u);
    EXPECT_EQ(Liste(), apres + "\"C:\\D\xE9p\xF4t\\\xE9t\xE9.vbs\"\r\n");

    // Read-only: the save is refused, the list stays as it is.
    const std::string garde = Liste();
    EcrireFichier(fichier, "\"C:\\partage\\nouveau.vbs\"\r\n");
    ASSERT_TRUE(SetFileAttributesA(inst_.liste.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(Jouer("/importer \"" + fichier + "\"").code, 4u);
    SetFileAttributesA(inst_.liste.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Liste(), garde);
}

// One line that could never match refuses the whole file, as /ajouter
// refuses it: a deployment sees a code, and no machine is left half done.
TEST_F(InterrupteursFlotte, ImporterRefuseToutPourUneLigneQuiNePeutRienNommer) {
    const std::string depart = "\"C:\\scripts\\a.vbs\"\r\n";
    EcrireFichier(inst_.liste, depart);
    const std::string dossierExistant = dossier_ + "\\Scripts";
    ASSERT_TRUE(CreateDirectoryA(dossierExistant.c_str(), nullptr));
    struct Cas {
        std::string contenu;
        std::wstring attendu;  // what the line says after the file's name
    } const cas[] = {
        {"\"C:\\ok.vbs\"\r\nscripts\\b.vbs\r\nC:\\s\\*.vbs\r\n",
         L" : 2 entrée(s) ne peuvent rien nommer, dont « scripts\\b.vbs » qui n'est pas un "
         L"chemin complet (C:\\…\\script.vbs ou \\\\serveur\\partage\\…) ; rien n'est changé."},
        {"\"C:\\ok.vbs\"\r\n\"" + dossierExistant + "\"\r\n",
         L" : 1 entrée(s) ne peuvent rien nommer, dont « " + Large(dossierExistant, CP_ACP) +
             L" » qui est un dossier : une entrée nomme un fichier de script ; rien n'est "
             L"changé."},
        {"\"C:\\a\tb.vbs\"\r\n",
         L" : 1 entrée(s) ne peuvent rien nommer, dont « C:\\a\tb.vbs » qui contient un "
         L"caractère de contrôle ; rien n'est changé."},
    };
    const std::string fichier = dossier_ + "\\commune.dat";
    for (const Cas& c : cas) {
        EcrireFichier(fichier, c.contenu);
        const Capture r = Jouer("/importer \"" + fichier + "\"");
        EXPECT_EQ(r.code, 2u) << c.contenu;
        EXPECT_EQ(r.octets, Ligne(L"« " + Large(fichier, CP_ACP) + L" »" + c.attendu)) << c.contenu;
        EXPECT_EQ(Liste(), depart) << c.contenu;
    }
}

// A prepared list's pins and folder rules come into the local list byte for
// byte; a script pinned to another content is another entry, a pin equal to
// one the list has is not; a malformed pin, which never matches, refuses the
// file as any line that could never match does.
TEST_F(InterrupteursFlotte, ImporterGardeLesEmpreintesEtLesReglesDeDossier) {
    const std::string a(64, 'a'),
        b = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";
    const std::string depart = "\"C:\\scripts\\a.vbs\" sha256=" + a + "\r\n";
    ASSERT_EQ(Jouer("/installer").code, 0u);
    EcrireFichier(inst_.liste, depart);
    const std::string epinglee = "\"C:\\Scripts\\p.vbs\"  SHA256=" + b + " vu le 3 mai";
    const std::string autre = "\"C:\\scripts\\a.vbs\" sha256=" + std::string(64, 'c');
    const std::string fichier = dossier_ + "\\commune.dat";
    EcrireFichier(fichier, epinglee + "\r\n\"C:\\Outils\\*\"\r\n\"C:\\SCRIPTS\\A.VBS\" SHA256=" +
                               std::string(64, 'A') + "\r\n" + autre + "\r\n");
    const Capture c = Jouer("/importer \"" + fichier + "\"");
    EXPECT_EQ(c.code, 0u);
    EXPECT_EQ(c.octets, Ligne(L"« " + Large(fichier, CP_ACP) +
                              L" » importé : 3 entrée(s) ajoutée(s), 1 déjà dans la liste "
                              L"blanche."));
    const std::string apres = depart + epinglee + "\r\n\"C:\\Outils\\*\"\r\n" + autre + "\r\n";
    EXPECT_EQ(Liste(), apres);

    EcrireFichier(fichier,
                  "\"C:\\ok.vbs\"\r\n\"C:\\Scripts\\q.vbs\" sha256=" + a.substr(1) + "\r\n");
    const Capture r = Jouer("/importer \"" + fichier + "\"");
    EXPECT_EQ(r.code, 2u);
    EXPECT_EQ(r.octets,
              Ligne(L"« " + Large(fichier, CP_ACP) +
                    L" » : 1 entrée(s) ne peuvent rien nommer, dont « C:\\Scripts\\q.vbs » "
                    L"qui porte une empreinte SHA-256 malformée (64 chiffres "
                    L"hexadécimaux attendus) ; rien n'est changé."));
    EXPECT_EQ(Liste(), apres);

    // The package's prepared list, as LISTE= hands it to /installer: the
    // same bytes, written as the program writes its list.
    ASSERT_EQ(Jouer("/desinstaller").code, 0u);
    const std::string preparee = dossier_ + "\\preparee.dat";
    EcrireFichier(preparee, epinglee + "\r\nC:\\Outils\\*\r\n");
    EXPECT_EQ(Jouer("/installer /liste \"" + preparee + "\"").code, 0u);
    EXPECT_EQ(Liste(), epinglee + "\r\n\"C:\\Outils\\*\"\r\n");
}

// A file that is no list gives a clear line and changes nothing.
TEST_F(InterrupteursFlotte, ImporterUnFichierQuiNEstPasUneListe) {
    const std::string depart = "\"C:\\scripts\\a.vbs\"\r\n";
    EcrireFichier(inst_.liste, depart);
    const std::string utf16 = dossier_ + "\\unicode.dat";
    EcrireFichier(utf16, std::string("\xFF\xFE\"\0C\0:\0\\\0a\0.\0v\0b\0s\0\"\0", 24));
    const std::string ouvert = dossier_ + "\\ouvert.dat";
    EcrireFichier(ouvert, "\"C:\\a.vbs\r\n\"C:\\b.vbs\"\r\n");
    const std::string manquant = dossier_ + "\\manquant.dat";
    const std::string grand = dossier_ + "\\grand.dat";
    {
        HANDLE f = CreateFileA(grand.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        LARGE_INTEGER taille;
        taille.QuadPart = 64ll * 1024 * 1024 + 1;
        SetFilePointerEx(f, taille, nullptr, FILE_BEGIN);
        SetEndOfFile(f);
        CloseHandle(f);
    }
    const std::string etranger = dossier_ + "\\etranger.dat";
    EcrireFichier(etranger, "\xEF\xBB\xBF\"C:\\\xE6\x97\xA5\\a.vbs\"\r\n");  // a CJK letter
    struct Cas {
        std::string fichier;
        std::wstring raison;
    } const cas[] = {
        {utf16, L"n'est pas du texte ANSI ou UTF-8 (un caractère nul : de l'UTF-16 ?)"},
        {ouvert, L"a une ligne dont un guillemet n'est pas refermé"},
        {manquant, L"n'a pas pu être lu"},
        {dossier_, L"n'a pas pu être lu"},
        {grand, L"dépasse 64 Mio : ce n'est pas une liste blanche"},
        {"NUL", L"n'est pas un fichier"},
        {etranger, L"est en UTF-8 avec des caractères que la page de code ANSI n'a pas"},
    };
    for (const Cas& c : cas) {
        const Capture r = Jouer("/importer \"" + c.fichier + "\"");
        EXPECT_EQ(r.code, 2u) << c.fichier;
        EXPECT_EQ(r.octets, Ligne(L"« " + Large(c.fichier, CP_ACP) + L" » " + c.raison +
                                  L" ; rien n'est changé."))
            << c.fichier;
        EXPECT_EQ(Liste(), depart) << c.fichier;
    }
}

// The entries in force, one a line, the policy's marked: what the Group
// Policy client writes (REG_SZ values named 1, 2, ...) counts with the file.
TEST_F(InterrupteursFlotte, ListerLesEntreesEnVigueur) {
    EcrireFichier(inst_.liste, "\"C:\\scripts\\a.vbs\"\r\n\"C:\\\xc9t\xe9\\b.js\"\r\n");
    StrategieTemporaire strategie;
    const Capture seule = Jouer("/lister", Vers::Fichier);
    EXPECT_EQ(seule.code, 0u);
    EXPECT_EQ(seule.octets, Octets(L"C:\\scripts\\a.vbs\r\nC:\\Été\\b.js\r\n", PageAttendue()));

    strategie.Entree(L"1", L"\\\\serveur\\scripts\\connexion.vbs");
    strategie.Entree(L"2", L"C:\\Outils\\inventaire.wsf");
    const std::string avec = Octets(
        L"C:\\scripts\\a.vbs\r\nC:\\Été\\b.js\r\n\\\\serveur\\scripts\\connexion.vbs "
        L"(stratégie)\r\nC:\\Outils\\inventaire.wsf (stratégie)\r\n",
        PageAttendue());
    for (const Vers vers : {Vers::Fichier, Vers::Tube}) {
        const Capture c = Jouer("/lister", vers);
        EXPECT_EQ(c.code, 0u);
        EXPECT_EQ(c.octets, avec);
    }

    strategie.Dword(kValeurIgnorerListeLocale, 1);
    const Capture politique = Jouer("/lister");
    EXPECT_EQ(politique.code, 0u);
    EXPECT_EQ(politique.octets, Octets(L"\\\\serveur\\scripts\\connexion.vbs (stratégie)\r\n"
                                       L"C:\\Outils\\inventaire.wsf (stratégie)\r\n",
                                       PageAttendue()));
    // Only the policy counts: a list that cannot be read does not matter.
    DeleteFileA(inst_.liste.c_str());
    EXPECT_EQ(Jouer("/lister").code, 0u);
    strategie.Dword(kValeurIgnorerListeLocale, 0);
    const Capture sansListe = Jouer("/lister");
    EXPECT_EQ(sansListe.code, 3u);
    EXPECT_EQ(
        sansListe.octets,
        Octets(L"\\\\serveur\\scripts\\connexion.vbs (stratégie)\r\nC:\\Outils\\inventaire.wsf "
               L"(stratégie)\r\n",
               PageAttendue()) +
            Ligne(L"la liste blanche n'a pas pu être lue."));
}

// What the package's LISTE and REMPLACERLISTE pass: the prepared list is
// the list of a new machine, one already there is kept unless replacing is
// asked, and a refused installation leaves the list as it was.
TEST_F(InterrupteursFlotte, InstallerAvecUneListePreparee) {
    const std::string preparee = dossier_ + "\\preparee.dat";
    EcrireFichier(preparee, "\"C:\\Scripts\\a.vbs\"\r\nC:\\Scripts\\b.js\r\n");
    const std::string ecrite = "\"C:\\Scripts\\a.vbs\"\r\n\"C:\\Scripts\\b.js\"\r\n";
    const std::string enPlace = "\"C:\\local.vbs\"\r\n";
    const std::string manquante = dossier_ + "\\manquante.dat";
    const auto accroche = [] {
        return DefautDe(HKEY_CLASSES_ROOT, "JSFile\\Shell") == "Warn" ||
               DefautDe(HKEY_CLASSES_ROOT, "VBSFile\\Shell") == "Warn";
    };
    struct Cas {
        const char* nom;
        const char* liste;  // nullptr: none there
        std::string arguments;
        DWORD code;
        std::string apres;  // "(absente)": none left
    } const cas[] = {
        {"machine neuve", nullptr, "/liste \"" + preparee + "\"", 0, ecrite},
        {"liste gardée", enPlace.c_str(), "/liste \"" + preparee + "\"", 0, enPlace},
        {"gardée, liste préparée absente", enPlace.c_str(), "/liste \"" + manquante + "\"", 0,
         enPlace},
        {"remplacée", enPlace.c_str(), "/liste \"" + preparee + "\" /remplacer-liste", 0, ecrite},
        {"préparée absente", nullptr, "/liste \"" + manquante + "\"", 2, "(absente)"},
        {"relative", nullptr, "/liste preparee.dat", 2, "(absente)"},
        {"à remplacer, absente", enPlace.c_str(), "/liste \"" + manquante + "\" /remplacer-liste",
         2, enPlace},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        DeleteFileA(inst_.liste.c_str());
        if (c.liste != nullptr) EcrireFichier(inst_.liste, c.liste);
        EXPECT_EQ(Jouer("/installer " + c.arguments).code, c.code);
        EXPECT_EQ(Liste(), c.apres);
        if (c.code == 0) {
            EXPECT_EQ(DefautDe(HKEY_CLASSES_ROOT, "VBSFile\\Shell"), "Warn");
            EXPECT_EQ(LireInventaire().sha256, Large(Majuscules(Sha256Hexa(c.apres))));
            ASSERT_EQ(Jouer("/desinstaller /garder-liste").code, 0u);
        }
        EXPECT_FALSE(accroche()) << "nothing hooked";
    }
    // Refused for want of rights: a list made goes, a list replaced comes back.
    for (const char* liste : {static_cast<const char*>(nullptr), enPlace.c_str()}) {
        DeleteFileA(inst_.liste.c_str());
        if (liste != nullptr) EcrireFichier(inst_.liste, liste);
        SansDroits sansDroits;
        EXPECT_EQ(Jouer("/installer /liste \"" + preparee + "\" /remplacer-liste").code, 5u);
        EXPECT_EQ(Liste(), liste != nullptr ? liste : "(absente)");
        EXPECT_FALSE(accroche());
    }
}

// Written at the installation, kept by every switch's save, gone at the
// removal; a key of another copy is left alone.
TEST_F(InterrupteursFlotte, LaCleDInventaireSuitLaListe) {
    ASSERT_EQ(Jouer("/installer").code, 0u);
    Inventaire i = LireInventaire();
    ASSERT_TRUE(i.cle);
    EXPECT_EQ(i.version, Large(VELDORIN_VERSION_PRODUIT));
    EXPECT_EQ(i.dossier, Dossier());
    EXPECT_TRUE(i.avecEntrees);
    EXPECT_EQ(i.entrees, 0u);
    EXPECT_EQ(i.sha256, Large(Majuscules(Sha256Hexa(""))));

    ASSERT_EQ(Jouer("/ajouter \"C:\\scripts\\a.vbs\"").code, 0u);
    i = LireInventaire();
    EXPECT_EQ(i.entrees, 1u);
    EXPECT_EQ(i.sha256, Large(Majuscules(Sha256Hexa(Liste()))));

    const std::string fichier = dossier_ + "\\commune.dat";
    EcrireFichier(fichier, "\"C:\\b.vbs\"\r\n\"C:\\c.vbs\"\r\n");
    ASSERT_EQ(Jouer("/importer \"" + fichier + "\"").code, 0u);
    i = LireInventaire();
    EXPECT_EQ(i.entrees, 3u);
    EXPECT_EQ(i.sha256, Large(Majuscules(Sha256Hexa(Liste()))));
    ASSERT_EQ(Jouer("/retirer \"C:\\b.vbs\"").code, 0u);
    EXPECT_EQ(LireInventaire().entrees, 2u);

    // A portable copy elsewhere saves its own list: the installed one's key stays.
    const Installation autre = test::Installer(dossier_ + "\\Autre");
    EcrireFichier(autre.liste, "");
    const Processus p = Lancer(autre.exe, "/ajouter \"C:\\x.vbs\"");
    ASSERT_EQ(AttendreFin(p, kDelai), 0u);
    i = LireInventaire();
    EXPECT_EQ(i.dossier, Dossier());
    EXPECT_EQ(i.entrees, 2u);
    const Processus d = Lancer(autre.exe, "/desinstaller");
    ASSERT_EQ(AttendreFin(d, kDelai), 0u);
    EXPECT_TRUE(LireInventaire().cle) << "another copy's removal";

    ASSERT_EQ(Jouer("/installer").code, 0u);
    ASSERT_EQ(Jouer("/desinstaller /garder-liste").code, 0u);
    EXPECT_FALSE(LireInventaire().cle);
    ASSERT_EQ(Jouer("/installer").code, 0u);
    EXPECT_EQ(LireInventaire().entrees, 2u) << "the kept list, counted again";
    ASSERT_EQ(Jouer("/desinstaller").code, 0u);
    EXPECT_FALSE(LireInventaire().cle);
}

// SAUVEGARDER in the settings window, clicked as a person does, goes through
// the same save.
TEST_F(InterrupteursFlotte, LaCleDInventaireApresUneSauvegardeDansLaFenetre) {
    EcrireFichier(inst_.liste, "\"C:\\scripts\\a.vbs\"\r\n\"C:\\scripts\\b.vbs\"\r\n");
    ASSERT_EQ(Jouer("/installer").code, 0u);
    ASSERT_EQ(LireInventaire().entrees, 2u);
    const Processus p = Lancer(inst_.exe, "");
    const HWND config = AttendreFenetre(p.pid, VELDORIN_CLASSE_CONFIG, kDelai);
    ASSERT_NE(config, nullptr);
    HWND liste = GetDlgItem(config, ids::kListeScripts);
    ASSERT_TRUE(Attendre([&] { return Lignes(liste).size() == 2; }, kDelai));
    SendMessageW(liste, LB_SETCURSEL, 0, 0);
    ASSERT_TRUE(Cliquer(GetDlgItem(config, ids::kRetirer)));
    ASSERT_TRUE(Attendre([&] { return Lignes(liste).size() == 1; }, kDelai));
    ASSERT_TRUE(Cliquer(GetDlgItem(config, ids::kSauver)));
    EXPECT_EQ(AttendreFin(p, kDelai), 0u);
    ASSERT_EQ(Liste(), "\"C:\\scripts\\b.vbs\"\r\n");
    const Inventaire i = LireInventaire();
    EXPECT_EQ(i.entrees, 1u);
    EXPECT_EQ(i.sha256, Large(Majuscules(Sha256Hexa(Liste()))));
    ASSERT_EQ(Jouer("/desinstaller").code, 0u);
}

// On 64-bit Windows the 32-bit program writes the key where 64-bit tools read
// it, not under Wow6432Node.
class InventaireWow64 : public InterrupteursFlotte {};

TEST_F(InventaireWow64, DansLaVueDe64Bits) {
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    ASSERT_TRUE(wow64) << "these tests run in a 64-bit prefix";
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, L"Software\\VELDORIN", KEY_WOW64_32KEY, 0);
    EcrireFichier(inst_.liste, "\"C:\\a.vbs\"\r\n");
    ASSERT_EQ(Jouer("/installer").code, 0u);
    const Inventaire i = LireInventaire();
    EXPECT_TRUE(i.cle);
    EXPECT_EQ(i.entrees, 1u);
    HKEY cle = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\VELDORIN", 0,
                            KEY_READ | KEY_WOW64_32KEY, &cle),
              ERROR_SUCCESS)
        << "under Wow6432Node";
    if (cle != nullptr) RegCloseKey(cle);
    ASSERT_EQ(Jouer("/desinstaller").code, 0u);
    EXPECT_FALSE(LireInventaire().cle);
}

}  // namespace
}  // namespace veldorin::test
