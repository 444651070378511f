// How an allowed script is started, for each form its type's open command can
// take in the registry.
#include <gtest/gtest.h>

#include <thread>

#include "support/harness.h"
#include "system/registre_win.h"

namespace veldorin::test {
namespace {

class Lancement : public testing::Test {
  protected:
    void SetUp() override {
        dossier_ = NouveauDossier();
        inst_ = Installer(dossier_ + "\\Programme");
        marqueur_ = dossier_ + "\\marqueur.txt";
    }
    std::string Script(const std::string& nom) {
        const std::string chemin = dossier_ + "\\Mes Scripts\\" + nom;
        EcrireFichier(chemin, nom.ends_with(".js") ? ScriptJs(marqueur_) : ScriptVbs(marqueur_));
        EcrireFichier(inst_.liste, "\"" + chemin + "\"\r\n");
        return chemin;
    }
    // Starts the program for the script; true when the script ran.
    bool Executer(const std::string& script, const std::string& dossierCourant = "") {
        DeleteFileA(marqueur_.c_str());
        const Processus p = Lancer(inst_.exe, script, dossierCourant);
        EXPECT_EQ(AttendreFin(p, kDelai), 0u) << "the program must end";
        return ScriptLance(p, marqueur_);
    }
    std::string dossier_, marqueur_;
    Installation inst_;
};

constexpr char kCle[] = "\\Shell\\Open\\Command";

std::string Sz(const std::string& s) {
    return s + '\0';
}

TEST_F(Lancement, CommandeExpansibleOuTexteSimple) {
    ValeurTemporaire vbs(HKEY_CLASSES_ROOT, std::string("VBSFile") + kCle, "");
    ValeurTemporaire js(HKEY_CLASSES_ROOT, std::string("JSFile") + kCle, "");
    struct Cas {
        const char* nom;
        DWORD type;
        std::string commande;
        bool lance;
    } const cas[] = {
        {"Windows", REG_EXPAND_SZ, Sz(kCommandeWindows), true},
        {"hote entre guillemets", REG_EXPAND_SZ,
         Sz("\"%SystemRoot%\\System32\\WScript.exe\" \"%1\" %*"), true},
        // Whatever precedes the first backslash becomes the Windows directory.
        {"avec lettre de lecteur", REG_EXPAND_SZ,
         Sz("C:\\windows\\System32\\WScript.exe \"%1\" %*"), false},
        {"texte simple", REG_SZ, Sz("rien.exe \"%1\""), true},  // the fixed host is used
        {"vide", REG_EXPAND_SZ, Sz(""), false},
        {"vide sans zero", REG_EXPAND_SZ, "", true},  // a size of 0 reads as no expandable command
        {"sans barre", REG_EXPAND_SZ, Sz("WScript.exe \"%1\""), false},
        {"sans guillemet", REG_EXPAND_SZ, Sz("%SystemRoot%\\System32\\WScript.exe %1"), false},
        {"sans zero final", REG_EXPAND_SZ, kCommandeWindows, true},
        {"binaire", REG_BINARY, Sz(kCommandeWindows), true},  // not a command: the fixed host
        {"multiple", REG_MULTI_SZ, Sz(Sz(kCommandeWindows)), true},
        // Only what precedes the first double quote is kept.
        {"64 Ko", REG_EXPAND_SZ, Sz(kCommandeWindows + std::string(65536, 'x')), true},
        {"64 Ko avant le guillemet", REG_EXPAND_SZ,
         Sz("%SystemRoot%\\" + std::string(65536, 'x') + " \"%1\""), false},
    };
    const std::string scriptVbs = Script("a b.vbs");
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        vbs.Ecrire(c.type, c.commande);
        EXPECT_EQ(Executer(scriptVbs), c.lance);
    }
    const std::string scriptJs = Script("c d.js");
    js.Ecrire(REG_EXPAND_SZ, Sz(kCommandeWindows));
    EXPECT_TRUE(Executer(scriptJs));
    js.Effacer();  // no value at all: the fixed host
    EXPECT_TRUE(Executer(scriptJs));
}

// A stray byte after the command's final zero (an odd size, which no UTF-16
// text has): the command is read up to its zero, as any other.
TEST_F(Lancement, CommandeDeTailleImpaireLueJusquAuZero) {
    const std::string cle = std::string("VBSFile") + kCle;
    ValeurTemporaire vbs(HKEY_CLASSES_ROOT, cle, "");
    vbs.Ecrire(REG_EXPAND_SZ, Sz(kCommandeWindows));
    const std::wstring commande =
        std::wstring(L"%SystemRoot%\\System32\\WScript.exe \"%1\" %*") + L'\0' + L'x';
    const Cle ouverte = OuvrirCleTousDroits(HKEY_CLASSES_ROOT, cle);
    ASSERT_TRUE(ouverte);
    ASSERT_EQ(RegSetValueExW(ouverte.get(), L"", 0, REG_EXPAND_SZ,
                             reinterpret_cast<const BYTE*>(commande.data()),
                             static_cast<DWORD>(commande.size() * sizeof(wchar_t) - 1)),
              ERROR_SUCCESS);
    EXPECT_TRUE(Executer(Script("a.vbs")));
}

// A host slow to run its script, allowed: it writes only once the test says
// so, 3 s after the program ended, and what it started is waited for, not a
// set time.
TEST_F(Lancement, UnHoteLentEstAttenduJusquASaFin) {
    ValeurTemporaire vbs(HKEY_CLASSES_ROOT, std::string("VBSFile") + kCle, "");
    vbs.Ecrire(REG_EXPAND_SZ, Sz(kCommandeWindows));
    const std::string feu = dossier_ + "\\feu.txt", chemin = dossier_ + "\\Mes Scripts\\lent.vbs";
    // This Wine's host has no WScript.Sleep.
    EcrireFichier(chemin,
                  "Do While Not CreateObject(\"Scripting.FileSystemObject\").FileExists(\"" + feu +
                      "\")\r\nLoop\r\n" + ScriptVbs(marqueur_));
    EcrireFichier(inst_.liste, "\"" + chemin + "\"\r\n");
    const Processus p = Lancer(inst_.exe, chemin);
    ASSERT_EQ(AttendreFin(p, kDelai), 0u);
    std::thread plusTard([&] {
        Sleep(3000);
        EcrireFichier(feu, "x");
    });
    const DWORD debut = GetTickCount();
    EXPECT_TRUE(ScriptLance(p, marqueur_));
    EXPECT_GE(GetTickCount() - debut, 2900u) << "the script ran before it was let";
    plusTard.join();
}

TEST_F(Lancement, TypeSansCommandeNeLanceRien) {
    // Not registered under this Wine: the key cannot be opened.
    HKEY cle = nullptr;
    ASSERT_NE(
        RegOpenKeyExA(HKEY_CLASSES_ROOT, "DocShortcut\\Shell\\Open\\Command", 0, KEY_READ, &cle),
        ERROR_SUCCESS);
    EXPECT_FALSE(Executer(Script("a.shs")));
    EXPECT_FALSE(Executer(Script("A.JSE")));
}

// A standard user may read the script types' keys of the machine, not write
// them; an allowed script still runs for that user.
TEST_F(Lancement, CommandeLisibleSansDroitDEcriture) {
    for (const char* type : {"VBSFile", "JSFile"}) {
        SCOPED_TRACE(type);
        const std::string cle = std::string(type) + kCle;
        ValeurTemporaire commande(HKEY_CLASSES_ROOT, cle, "");
        commande.Ecrire(REG_EXPAND_SZ, Sz(kCommandeWindows));
        const CleVerrouillee lectureSeule(HKEY_CLASSES_ROOT, cle, KEY_READ);
        HKEY k = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, cle.c_str(), 0, KEY_ALL_ACCESS, &k),
                  ERROR_ACCESS_DENIED);
        EXPECT_TRUE(Executer(Script(std::string("a.") + (type[0] == 'V' ? "vbs" : "js"))));
    }
}

TEST_F(Lancement, ProgrammesPlantesJamaisLances) {
    ValeurTemporaire vbs(HKEY_CLASSES_ROOT, std::string("VBSFile") + kCle, "");
    const std::string temoin =
        ProgrammeConstruit().substr(0, ProgrammeConstruit().size() - 12) + "temoin.exe";
    const std::string courant = dossier_ + "\\courant";
    CreateDirectoryA(courant.c_str(), nullptr);
    std::vector<std::string> plantes;
    for (const std::string& d : {inst_.dossier, courant})
        for (const char* nom : {"WScript.exe", "wscript.exe", "System32\\WScript.exe"}) {
            const std::string chemin = d + "\\" + nom;
            CreateDirectoryA((d + "\\System32").c_str(), nullptr);
            ASSERT_TRUE(CopyFileA(temoin.c_str(), chemin.c_str(), FALSE)) << chemin;
            plantes.push_back(chemin);
        }
    const std::string script = Script("a.vbs");
    for (DWORD type : {REG_SZ, REG_EXPAND_SZ}) {
        vbs.Ecrire(type, Sz(kCommandeWindows));
        EXPECT_TRUE(Executer(script, courant));
    }
    for (const auto& p : plantes) EXPECT_FALSE(Existe(p + ".ran")) << p;
}

}  // namespace
}  // namespace veldorin::test
