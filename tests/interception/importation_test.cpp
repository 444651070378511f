// A list file taken into the local whitelist: which files are refused before
// any entry is read, and how the entries meet the local ones.
#include "interception/importation.h"

#include <gtest/gtest.h>

#include "interception/interrupteurs.h"
#include "whitelist/format.h"

namespace veldorin {
namespace {

// Each row gives the raw bytes of a file and what AnalyserImport must make of them. An empty file
// is accepted as an empty text, and a line end of \n alone passes as well as \r\n. Accepted text
// comes back byte for byte, except that a UTF-8 mark is cut off and reported through utf8; the
// accented letters after it are still in UTF-8 at this stage.
TEST(Importation, LesFichiersQuiNeSontPasUneListe) {
    struct Cas {
        std::string octets;
        DefautImport defaut;
        bool utf8;
        std::string texte;
    } const cas[] = {
        {"", DefautImport::Aucun, false, ""},
        {"\"C:\\a.vbs\"\r\nC:\\b.vbs\n", DefautImport::Aucun, false,
         "\"C:\\a.vbs\"\r\nC:\\b.vbs\n"},
        {"\xEF\xBB\xBF\"C:\\\xC3\xA9t\xC3\xA9.vbs\"\r\n", DefautImport::Aucun, true,
         "\"C:\\\xC3\xA9t\xC3\xA9.vbs\"\r\n"},
        // UTF-16, as Notepad's "Unicode" saves it.
        {std::string("\xFF\xFE\"\0C\0", 6), DefautImport::Binaire, false, ""},
        {std::string("\"C:\\a.vbs\"\r\n\0", 13), DefautImport::Binaire, false, ""},
        {"\"C:\\a.vbs\r\n\"C:\\b.vbs\"\r\n", DefautImport::GuillemetOuvert, false, ""},
        {"\"C:\\a.vbs\"\r\n\"C:\\b.vbs", DefautImport::GuillemetOuvert, false, ""},
        {"\"C:\\a\"b\"\n", DefautImport::GuillemetOuvert, false, ""},
        {"\"C:\\a.vbs\",\"C:\\b.vbs\"\r\n", DefautImport::Aucun, false,
         "\"C:\\a.vbs\",\"C:\\b.vbs\"\r\n"},
    };
    for (const Cas& c : cas) {
        const TexteImport t = AnalyserImport(c.octets);
        EXPECT_EQ(t.defaut, c.defaut) << c.octets;
        EXPECT_EQ(t.utf8, c.utf8) << c.octets;
        // A refused row promises nothing about texte, so its empty string there is not compared.
        if (c.defaut == DefautImport::Aucun) {
            EXPECT_EQ(t.texte, c.texte) << c.octets;
        }
    }
}

// Folds only a to z and leaves other bytes alone, accented letters included. Fusionner compares
// entries through it, so c:\S\A.VBS and C:\s\a.vbs both become C:\S\A.VBS and count as one.
std::string Majuscules(const std::string& s) {
    std::string m = s;
    for (char& c : m)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return m;
}

// Joins the two refusals into the single predicate Fusionner takes: a control character, or
// whatever reason RefusAjout returns other than Aucun.
bool Refusee(const std::string& e) {
    return ContientControle(e) || RefusAjout(e) != RefusEntree::Aucun;
}

TEST(Importation, AjouteCeQuiManqueDansLOrdreDuFichier) {
    const std::vector<std::string> locales = {"C:\\s\\a.vbs", "C:\\s\\b.vbs"};
    // Five entries come out: the empty line and the line of spaces give none, and the comma splits
    // its line in two. c.vbs and d.js are new; A.VBS, C.VBS and b.vbs are repeats, hence 2 added
    // and 3 already there.
    const auto importees = LireEntrees(
        "\"c:\\S\\A.VBS\"\r\n\"C:\\s\\c.vbs\"\r\n\r\n   \r\nC:\\s\\d.js,C:\\S\\C.VBS\r\n"
        "\"C:\\s\\b.vbs\"\r\n");
    const BilanImport b = Fusionner(locales, importees, Majuscules, Refusee);
    EXPECT_EQ(b.entrees, (std::vector<std::string>{"C:\\s\\a.vbs", "C:\\s\\b.vbs", "C:\\s\\c.vbs",
                                                   "C:\\s\\d.js"}));
    EXPECT_EQ(b.ajoutees, 2u);
    EXPECT_EQ(b.deja, 3u) << "two already local, one twice in the file";
    EXPECT_EQ(b.refusees, 0u);
}

// The merge is all or nothing: C:\s\c.vbs is valid, yet it is not added because four others are
// refused. The count covers every refused entry, while premierRefus keeps the first in file order.
TEST(Importation, UneEntreeQuiNePeutRienNommerRefuseTout) {
    const std::vector<std::string> locales = {"C:\\s\\a.vbs"};
    const std::vector<std::string> importees = {"C:\\s\\c.vbs", "scripts\\b.vbs", "C:\\s\\*.vbs",
                                                "C:\\s\\\x01.vbs", "C:\\s\\"};
    const BilanImport b = Fusionner(locales, importees, Majuscules, Refusee);
    EXPECT_EQ(b.entrees, locales);
    EXPECT_EQ(b.ajoutees, 0u);
    EXPECT_EQ(b.refusees, 4u);
    EXPECT_EQ(b.premierRefus, "scripts\\b.vbs");
}

TEST(Importation, UnFichierVideNeChangeRien) {
    const std::vector<std::string> locales = {"C:\\s\\a.vbs"};
    const BilanImport b = Fusionner(locales, LireEntrees(""), Majuscules, Refusee);
    EXPECT_EQ(b.entrees, locales);
    EXPECT_EQ(b.ajoutees + b.deja + b.refusees, 0u);
}

// Whole lines: what follows each closing quote comes along byte for byte; a
// pin counts in the comparison, so another content of a listed script is
// another entry, and the same pin in another case is the same.
TEST(Importation, LignesEntieresAvecLeursEmpreintes) {
    // Parentheses matter here: braces would build a string of two characters instead of 64
    // repeated ones.
    const std::string a(64, 'a'), c(64, 'c');
    const std::vector<EntreeListe> locales =
        LireListe("\"C:\\s\\a.vbs\" sha256=" + a + "\r\n\"C:\\s\\plain.vbs\"\r\n");
    const auto importees = LireListe(
        "\"C:\\S\\A.VBS\"  SHA256=" + std::string(64, 'A') + " vu\r\n\"C:\\s\\a.vbs\" sha256=" + c +
        "\r\n\"C:\\Outils\\*\"\r\n\"C:\\s\\plain.vbs\" commentaire\r\nC:\\s\\n.js\r\n");
    const auto cle = [](const EntreeListe& e) { return CleImport(e, Majuscules); };
    // Only the path is judged here, so the pins reach the merge unchecked; those in this test all
    // have 64 digits.
    const auto refusee = [](const EntreeListe& e) { return Refusee(e.chemin); };
    const BilanImportListe b = Fusionner<EntreeListe>(locales, importees, cle, refusee);
    EXPECT_EQ(b.ajoutees, 3u);
    EXPECT_EQ(b.deja, 2u) << "the same pin in capitals; a plain path with a comment";
    // Entries already present keep their local bytes, so neither "vu" nor "commentaire" appears.
    // The unquoted n.js gains quotes when written.
    EXPECT_EQ(EcrireListe(b.entrees), "\"C:\\s\\a.vbs\" sha256=" + a +
                                          "\r\n\"C:\\s\\plain.vbs\"\r\n\"C:\\s\\a.vbs\" sha256=" +
                                          c + "\r\n\"C:\\Outils\\*\"\r\n\"C:\\s\\n.js\"\r\n");
}

// The path is folded to capitals but a well-formed pin to lower case, with a line feed between
// them. A pin of three digits adds nothing to the key, so it would pass for the bare path if
// compared.
TEST(Importation, CleDuCheminEtDeSonEmpreinteBienFormee) {
    const EntreeListe nue{"C:\\s\\a.vbs", ""};
    const EntreeListe mauvaise{"C:\\s\\a.vbs", " sha256=abc"};
    const EntreeListe bonne{"C:\\s\\a.vbs", " sha256=" + std::string(64, 'F')};
    EXPECT_EQ(CleImport(nue, Majuscules), "C:\\S\\A.VBS");
    EXPECT_EQ(CleImport(mauvaise, Majuscules), CleImport(nue, Majuscules))
        << "refused before it is compared";
    EXPECT_EQ(CleImport(bonne, Majuscules), "C:\\S\\A.VBS\n" + std::string(64, 'f'));
}

}  // namespace
}  // namespace veldorin
