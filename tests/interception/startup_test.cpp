// What a start does with its command line, one row a branch, on a small
// system made of plain values. The Wine tests play the same starts end to end.
#include "interception/startup.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace veldorin {
namespace {

constexpr char kScript[] = "C:\\Mes Scripts\\sauve tout.vbs";
constexpr char kUsuelle[] = "%SystemRoot%\\System32\\WScript.exe \"%1\" %*";
constexpr char kHote32[] = "C:\\WINDOWS\\System32\\WScript.exe";
constexpr char kHote64[] = "C:\\WINDOWS\\Sysnative\\WScript.exe";

std::string Maj(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

struct Cas {
    const char* nom;
    std::string texte = kScript;
    EtatListe liste = EtatListe::Fichier;
    std::optional<std::uint64_t> taille = 120;  // of the script; nothing: no such file
    std::optional<std::vector<std::string>> entrees = std::vector<std::string>{kScript};
    std::optional<CommandeOuverte> commande = CommandeOuverte{true, kUsuelle};
    bool wow64 = false;
    bool sysnative = false;  // the 64-bit host is there
    // What is expected.
    Geste geste = Geste::Lancer;
    std::string application = kHote32;
    std::string ligne = "";  // after the quoted application
    bool scriptRegarde = true;
    bool listeLue = true;
    std::string typeLu = "VBSFile";  // "" when the registry is not read
};

// Files are known by their upper-cased path, which is also their short form.
struct FauxSysteme {
    const Cas& cas;
    int scriptRegarde = 0, listeLue = 0;
    std::vector<std::string> typesLus = {};

    bool EstFichier(std::string_view p) const {
        return (cas.taille && Maj(p) == Maj(cas.texte)) ||
               Maj(p) == Maj("C:\\Mes Scripts\\autre.vbs");
    }
    FaitsDemarrage Faits() {
        FaitsDemarrage f;
        f.liste = cas.liste;
        f.tailleScript = [this](const std::string&) {
            ++scriptRegarde;
            return cas.taille;
        };
        f.entrees = [this] {
            ++listeLue;
            return cas.entrees;
        };
        f.commandeOuverte = [this](std::string_view type) {
            typesLus.emplace_back(type);
            return cas.commande;
        };
        f.systemRoot = "C:\\WINDOWS";
        f.wow64 = cas.wow64;
        f.existe = [this](const std::string& p) { return cas.sysnative && p == kHote64; };
        f.outils.nomCourt = [this](std::string_view p) {
            return EstFichier(p) ? Maj(p) : std::string();
        };
        f.outils.nomLong = [this](std::string_view p) {
            return EstFichier(p) ? std::string(p) : std::string();
        };
        f.outils.majuscules = Maj;
        return f;
    }
};

const std::string kLigneScript = " \"C:\\Mes Scripts\\sauve tout.vbs\"";

const Cas kCas[] = {
    {.nom = "first run with a script: the script is not looked at",
     .liste = EtatListe::Absente,
     .geste = Geste::PremierLancement,
     .scriptRegarde = false,
     .listeLue = false,
     .typeLu = ""},
    {.nom = "first run without argument",
     .texte = "",
     .liste = EtatListe::Absente,
     .geste = Geste::PremierLancement,
     .scriptRegarde = false,
     .listeLue = false,
     .typeLu = ""},
    {.nom = "no argument",
     .texte = "",
     .geste = Geste::Reglages,
     .scriptRegarde = false,
     .listeLue = false,
     .typeLu = ""},
    {.nom = "a directory in the list's place is no first run",
     .texte = "",
     .liste = EtatListe::Occupee,
     .geste = Geste::Reglages,
     .scriptRegarde = false,
     .listeLue = false,
     .typeLu = ""},
    {.nom = "a directory in the list's place blocks everything",
     .liste = EtatListe::Occupee,
     .entrees = std::nullopt,
     .geste = Geste::Bloquer,
     .typeLu = ""},
    {.nom = "one character names no script",
     .texte = "x",
     .geste = Geste::Fin,
     .scriptRegarde = false,
     .listeLue = false,
     .typeLu = ""},
    {.nom = "no such file, or a directory: the list is not read",
     .taille = std::nullopt,
     .geste = Geste::Fin,
     .listeLue = false,
     .typeLu = ""},
    {.nom = "an empty script is never run",
     .taille = 0,
     .geste = Geste::Fin,
     .listeLue = false,
     .typeLu = ""},
    {.nom = "an unreadable list allows nothing",
     .entrees = std::nullopt,
     .geste = Geste::Bloquer,
     .typeLu = ""},
    {.nom = "an empty list allows nothing",
     .entrees = std::vector<std::string>{},
     .geste = Geste::Bloquer,
     .typeLu = ""},
    {.nom = "not listed: the registry is not read",
     .entrees = std::vector<std::string>{"C:\\Mes Scripts\\autre.vbs", "C:\\Mes Scripts"},
     .geste = Geste::Bloquer,
     .typeLu = ""},
    {.nom = "listed, the usual open command", .ligne = " " + kLigneScript},
    {.nom = "listed in another case",
     .entrees = std::vector<std::string>{Maj(kScript)},
     .ligne = " " + kLigneScript},
    {.nom = "listed, no expandable command: the fixed host line",
     .commande = CommandeOuverte{false, ""},
     .ligne = kLigneScript},
    {.nom = "listed, the type's key cannot be opened",
     .commande = std::nullopt,
     .geste = Geste::Fin},
    {.nom = "listed, the command could not be read",
     .commande = CommandeOuverte{true, ""},
     .geste = Geste::Fin},
    {.nom = "listed, a command without backslash",
     .commande = CommandeOuverte{true, "wscript.exe \"%1\""},
     .geste = Geste::Fin},
    {.nom = "listed, the command names another host",
     .commande = CommandeOuverte{true, "%SystemRoot%\\System32\\CScript.exe //nologo \"%1\""},
     .application = "C:\\WINDOWS\\System32\\CScript.exe",
     .ligne = " //nologo " + kLigneScript},
    {.nom = "listed, not one of the eight types: the registry is not read",
     .texte = "C:\\Mes Scripts\\lisez.txt",
     .entrees = std::vector<std::string>{"C:\\Mes Scripts\\lisez.txt"},
     .geste = Geste::Fin,
     .typeLu = ""},
    {.nom = "a .shs runs through DocShortcut's command",
     .texte = "C:\\Mes Scripts\\raccourci.SHS",
     .entrees = std::vector<std::string>{"C:\\Mes Scripts\\raccourci.SHS"},
     .ligne = "  \"C:\\Mes Scripts\\raccourci.SHS\"",
     .typeLu = "DocShortcut"},
    {.nom = "64-bit: the host the system would run, through Sysnative",
     .wow64 = true,
     .sysnative = true,
     .application = kHote64,
     .ligne = " " + kLigneScript},
    {.nom = "64-bit without a Sysnative host: System32's",
     .wow64 = true,
     .ligne = " " + kLigneScript},
    {.nom = "32-bit: System32's, whatever Sysnative holds",
     .sysnative = true,
     .ligne = " " + kLigneScript},
};

void PrintTo(const Cas& c, std::ostream* os) {
    *os << c.nom;
}

class DecisionDemarrage : public testing::TestWithParam<Cas> {};

TEST_P(DecisionDemarrage, UneLigneParBranche) {
    const Cas& c = GetParam();
    FauxSysteme systeme{c};
    const Action a = DeciderDemarrage(c.texte, systeme.Faits());
    EXPECT_EQ(a.geste, c.geste);
    if (c.geste == Geste::Lancer) {
        EXPECT_EQ(a.lancement.application, c.application);
        EXPECT_EQ(a.lancement.ligne, '"' + c.application + '"' + c.ligne);
    }
    EXPECT_EQ(systeme.scriptRegarde, c.scriptRegarde ? 1 : 0) << "script looked at";
    EXPECT_EQ(systeme.listeLue, c.listeLue ? 1 : 0) << "list read";
    const std::vector<std::string> typesLus =
        c.typeLu.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.typeLu};
    EXPECT_EQ(systeme.typesLus, typesLus) << "registry read";
}

INSTANTIATE_TEST_SUITE_P(Branches, DecisionDemarrage, testing::ValuesIn(kCas),
                         [](const testing::TestParamInfo<Cas>& i) {
                             return "Cas" + std::to_string(i.index);
                         });

}  // namespace
}  // namespace veldorin
