/*
 * Tests the list format in both directions: text read into entries, and entries written back as
 * text. Tables of named cases drive the parameterized tests, while random byte strings from fixed
 * seeds compare the readers with one another. An entry is a path plus the text after its closing
 * quote, the suite, in which a sha256 pin may stand. Several tests run the same input as bytes and
 * as wide text and expect the same answer. The last part holds a direct search for one path to the
 * result of a full reading.
 */
#include "whitelist/format.h"

#include <gtest/gtest.h>

#include <random>

namespace veldorin {
namespace {

using Entrees = std::vector<std::string>;

// nom becomes part of the GoogleTest name, so it must be unique in the table and made of letters,
// digits and underscores.
struct CasLecture {
    const char* nom;
    std::string contenu;
    Entrees attendu;
};

// The instantiated cases run as Cas/LectureListe, so the plain TESTs further down can share the
// name without clashing.
class LectureListe : public testing::TestWithParam<CasLecture> {};

TEST_P(LectureListe, DonneLesEntrees) {
    EXPECT_EQ(LireEntrees(GetParam().contenu), GetParam().attendu);
}

// Commas and line ends split entries only outside quotes, so an unclosed quote swallows the lines
// after it. A blank line gives no entry, but a written "" and the gap in a,,b each give an empty
// one. The case with nul bytes passes its length, 10, because a string built from the bare literal
// would stop at the first nul.
INSTANTIATE_TEST_SUITE_P(
    Cas, LectureListe,
    testing::Values(
        CasLecture{"vide", "", {}},
        CasLecture{
            "ecrit", "\"C:\\a.vbs\"\r\n\"C:\\b c\\d.js\"\r\n", {"C:\\a.vbs", "C:\\b c\\d.js"}},
        CasLecture{
            "sans_fin_de_ligne", "\"C:\\a.vbs\"\r\n\"C:\\b.vbs\"", {"C:\\a.vbs", "C:\\b.vbs"}},
        CasLecture{"virgule_entre_guillemets", "\"C:\\x,y\\a.vbs\"\r\n", {"C:\\x,y\\a.vbs"}},
        CasLecture{"virgule_sans_guillemets", "C:\\x,y\\a.vbs\r\n", {"C:\\x", "y\\a.vbs"}},
        CasLecture{"blancs_autour", "   C:\\a b.vbs   \r\n", {"C:\\a b.vbs"}},
        CasLecture{"lf_et_cr_seuls", "a\nb\rc", {"a", "b", "c"}},
        CasLecture{"lignes_blanches_sautees", "\r\n   \r\n\"a\"\r\n\r\n\n b \r\n  ", {"a", "b"}},
        CasLecture{"guillemet_non_ferme", "\"C:\\a.vbs\r\nC:\\b.vbs", {"C:\\a.vbs\r\nC:\\b.vbs"}},
        CasLecture{"texte_apres_guillemet", "\"a\" reste, b\r\n", {"a", "b"}},
        CasLecture{"entree_vide_ecrite", "\"\"\r\n\"a\"\r\n", {"", "a"}},
        CasLecture{"virgules_vides", "a,,b\r\n", {"a", "", "b"}},
        CasLecture{"octets_nuls",
                   std::string("\"a\0b\"\r\n\0\r\n", 10),
                   {std::string("a\0b", 3), std::string("\0", 1)}},
        CasLecture{
            "accents_ansi", "\"C:\\\xE9t\xE9\\caf\xE9.vbs\"\r\n", {"C:\\\xE9t\xE9\\caf\xE9.vbs"}}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(EcritureListe, GuillemetsEtCrLfSansRienEchapper) {
    EXPECT_EQ(EcrireEntrees({"C:\\a b\\c,d.vbs", "C:\\\xE9.js"}),
              "\"C:\\a b\\c,d.vbs\"\r\n\"C:\\\xE9.js\"\r\n");
    // An empty list is an empty text, not a lone line end.
    EXPECT_EQ(EcrireEntrees({}), "");
}

TEST(EcritureListe, SeRelitALIdentique) {
    // The empty entry and the outer blanks survive only because the writer quotes them: read bare,
    // a blank line is skipped and blanks are trimmed. The literal is cut after \xC0 because a hex
    // escape takes every hex digit that follows, and the two c's would join it.
    const Entrees liste{"C:\\Program Files\\Outils\\sauve.vbs", "C:\\x,y\\z.js", "", "  blancs  ",
                        "C:\\\xC0"
                        "cc\xE8nts\\\xE9t\xE9.wsf"};
    EXPECT_EQ(LireEntrees(EcrireEntrees(liste)), liste);
}

TEST(LectureListe, GrandsFichiers) {
    // First one entry of 100,000 characters, then 100,000 short entries: neither length nor count
    // may be cut.
    std::string ligne(100000, 'x');
    EXPECT_EQ(LireEntrees(ligne + "\r\n"), Entrees{ligne});

    Entrees beaucoup;
    for (int i = 0; i < 100000; ++i) beaucoup.push_back("C:\\s\\" + std::to_string(i) + ".vbs");
    EXPECT_EQ(LireEntrees(EcrireEntrees(beaucoup)), beaucoup);
}

// Random bytes drawn from the characters the reader cares about: it must end,
// stay in bounds (the sanitizers watch), and re-read what it writes.
TEST(LectureListe, OctetsAuHasard) {
    // The standard fixes the numbers mt19937 gives for a seed, and a plain modulo keeps them the
    // same on every library, so a failing round can be run again.
    std::mt19937 gen(20261222);
    const char alphabet[] = {'"', ',', '\r', '\n', ' ', 'a', '\\', '\0', '\xE9'};
    for (int tour = 0; tour < 20000; ++tour) {
        std::string s(gen() % 64, '\0');
        // sizeof counts the elements here, as each is one byte; the nul in the list is a character
        // to draw, not a terminator.
        for (char& c : s) c = alphabet[gen() % sizeof alphabet];
        const Entrees lu = LireEntrees(s);
        size_t total = 0;
        for (const auto& e : lu) total += e.size();
        // Entries are pieces of the input, so together they cannot be longer than it. A larger sum
        // would mean bytes read twice or from elsewhere.
        ASSERT_LE(total, s.size());
        Entrees sansGuillemets;
        // The writer escapes nothing, so an entry holding a quote would end at that quote when
        // read again. Such entries are left out of the round trip.
        for (const auto& e : lu)
            if (e.find('"') == std::string::npos) sansGuillemets.push_back(e);
        ASSERT_EQ(LireEntrees(EcrireEntrees(sansGuillemets)), sansGuillemets);
    }
}

// The views the start-up reads a list as are the entries themselves, in
// bytes and in wide text where each byte is one character.
TEST(LectureListe, VuesCommeLesEntreesAuHasard) {
    std::mt19937 gen(20261224);
    const char alphabet[] = {'"', ',', '\r', '\n', ' ', '\t', 'a', '\\', '\0', '\xE9', 's'};
    for (int tour = 0; tour < 20000; ++tour) {
        std::string s(gen() % 64, '\0');
        for (char& c : s) c = alphabet[gen() % sizeof alphabet];
        const std::vector<EntreeListe> entrees = LireListe(s);
        const auto vues = LireVues<char>(s);
        std::wstring large;
        // Going through unsigned char matters where char is signed: \xE9 is then -23 and would
        // widen to 0xFFE9 in a 16-bit wchar_t instead of 0x00E9.
        for (const char c : s) large += static_cast<wchar_t>(static_cast<unsigned char>(c));
        const auto vuesLarges = LireVues<wchar_t>(large);
        // The sizes are checked with ASSERT, which leaves the test on a mismatch, so the loop
        // below cannot index past the end of either vector of views.
        ASSERT_EQ(vues.size(), entrees.size()) << testing::PrintToString(s);
        ASSERT_EQ(vuesLarges.size(), entrees.size()) << testing::PrintToString(s);
        for (size_t i = 0; i < entrees.size(); ++i) {
            EXPECT_EQ(vues[i].chemin, entrees[i].chemin);
            EXPECT_EQ(vues[i].suite, entrees[i].suite);
            const auto elargi = [](const std::string& t) {
                std::wstring w;
                for (const char c : t) w += static_cast<wchar_t>(static_cast<unsigned char>(c));
                return w;
            };
            EXPECT_EQ(vuesLarges[i].chemin, elargi(entrees[i].chemin));
            EXPECT_EQ(vuesLarges[i].suite, elargi(entrees[i].suite));
        }
    }
}

}  // namespace
}  // namespace veldorin

namespace veldorin {
namespace {

// 64 digits with the second sixteen partly in capitals; kHexaMin is the same value in small
// letters. Expecting kHexaMin from kHexa shows that a pin is lowered when read.
const std::string kHexa = "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789abcdef";
const std::string kHexaMin = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// hexa is expected empty unless etat is Epinglee, so a malformed pin hands on no digits.
struct CasEmpreinte {
    const char* nom;
    std::string suite;
    EtatEmpreinte etat;
    std::string hexa;
};

class EmpreinteEntree : public testing::TestWithParam<CasEmpreinte> {};

TEST_P(EmpreinteEntree, LueDeLaSuite) {
    const Empreinte e = EmpreinteDe(GetParam().suite);
    EXPECT_EQ(e.etat, GetParam().etat);
    EXPECT_EQ(e.hexa, GetParam().hexa);
    // A policy value reads as a line of the file: the same pin in wide text.
    const std::wstring large(GetParam().suite.begin(), GetParam().suite.end());
    // The suites of this table are ASCII, so plain widening is enough. The digits come back as
    // narrow text from wide input too.
    const Empreinte l = EmpreinteDe<wchar_t>(large);
    EXPECT_EQ(l.etat, GetParam().etat);
    EXPECT_EQ(l.hexa, GetParam().hexa);
}

// The malformed pins miss by little: 63 digits, 65 digits, or 64 characters of which one is a g or
// a nul. Two pins are malformed even when equal, and a good one does not make up for a bad one
// before it. A colon in place of the equals sign is malformed too, not ignored as a comment would
// be.
INSTANTIATE_TEST_SUITE_P(
    Cas, EmpreinteEntree,
    testing::Values(
        CasEmpreinte{"rien", "", EtatEmpreinte::Aucune, ""},
        CasEmpreinte{"autre_texte", " commentaire libre", EtatEmpreinte::Aucune, ""},
        CasEmpreinte{"epinglee", " sha256=" + kHexa, EtatEmpreinte::Epinglee, kHexaMin},
        CasEmpreinte{"collee", "sha256=" + kHexa, EtatEmpreinte::Epinglee, kHexaMin},
        CasEmpreinte{"majuscules", "\tSHA256=" + kHexa + "  ", EtatEmpreinte::Epinglee, kHexaMin},
        CasEmpreinte{"avec_autre_mot", " vu sha256=" + kHexa + " ok", EtatEmpreinte::Epinglee,
                     kHexaMin},
        CasEmpreinte{"trop_courte", " sha256=" + kHexa.substr(1), EtatEmpreinte::Malformee, ""},
        CasEmpreinte{"trop_longue", " sha256=" + kHexa + "0", EtatEmpreinte::Malformee, ""},
        CasEmpreinte{"pas_hexa", " sha256=" + kHexa.substr(1) + "g", EtatEmpreinte::Malformee, ""},
        CasEmpreinte{"vide", " sha256=", EtatEmpreinte::Malformee, ""},
        CasEmpreinte{"deux_points", " sha256:" + kHexa, EtatEmpreinte::Malformee, ""},
        CasEmpreinte{"doublee_egale", " sha256=" + kHexa + " sha256=" + kHexa,
                     EtatEmpreinte::Malformee, ""},
        CasEmpreinte{"doublee_apres_mauvaise", " sha256=x sha256=" + kHexa,
                     EtatEmpreinte::Malformee, ""},
        CasEmpreinte{"nul_dedans", std::string(" sha256=") + '\0' + kHexa.substr(1),
                     EtatEmpreinte::Malformee, ""}),
    [](const auto& info) { return std::string(info.param.nom); });

struct CasLigne {
    const char* nom;
    std::string ligne;
    EntreeListe attendu;
};

class LigneListe : public testing::TestWithParam<CasLigne> {};

TEST_P(LigneListe, LueCommeLeFichier) {
    EXPECT_EQ(LireLigne<char>(GetParam().ligne), GetParam().attendu);
    const std::wstring large(GetParam().ligne.begin(), GetParam().ligne.end());
    const EntreeDeListe<wchar_t> l = LireLigne<wchar_t>(large);
    EXPECT_EQ(l.chemin,
              std::wstring(GetParam().attendu.chemin.begin(), GetParam().attendu.chemin.end()));
    EXPECT_EQ(l.suite,
              std::wstring(GetParam().attendu.suite.begin(), GetParam().attendu.suite.end()));
    // The file reader reads the same entry first.
    const auto liste = LireListe(GetParam().ligne);
    // A blank line is no entry for LireListe, while LireLigne returns one with both parts empty,
    // so there is nothing to compare.
    if (!liste.empty()) {
        // Only the first entry is compared: LireLigne stops at the comma, where LireListe would go
        // on to b in the case "a" x, b.
        EXPECT_EQ(liste.front(), GetParam().attendu);
    }
}

// The suite keeps the blank before it, as in " x". In the unclosed case the sha256= text lies
// inside the quotes, so it belongs to the path and the suite stays empty.
INSTANTIATE_TEST_SUITE_P(
    Cas, LigneListe,
    testing::Values(
        CasLigne{"vide", "", {}}, CasLigne{"blancs", "   ", {}},
        CasLigne{"nue", " C:\\a.vbs ", {"C:\\a.vbs", ""}},
        CasLigne{"entre_guillemets", "\"C:\\a b.vbs\"", {"C:\\a b.vbs", ""}},
        CasLigne{"epinglee", "\"C:\\a.vbs\" sha256=" + kHexa, {"C:\\a.vbs", " sha256=" + kHexa}},
        CasLigne{"regle_de_dossier", "\"C:\\x\\*\"", {"C:\\x\\*", ""}},
        CasLigne{"jusqu_a_la_virgule", "\"a\" x, b", {"a", " x"}},
        CasLigne{"non_fermee", "\"C:\\a.vbs sha256=", {"C:\\a.vbs sha256=", ""}}),
    [](const auto& info) { return std::string(info.param.nom); });

// What the writer wrote, and any line with a pin or a folder rule in that
// form, is written back byte for byte when nothing changed.
TEST(EcritureListe, EpinglesEtReglesALOctetPres) {
    // The tab, the capitals, the note and the malformed pin must all come back, which works only
    // if the suite is kept as raw text and not rebuilt from the parsed pin.
    const std::vector<std::string> fichiers = {
        "", "\"C:\\a.vbs\"\r\n\"C:\\b c\\d.js\"\r\n",
        "\"C:\\a.vbs\" sha256=" + kHexa + "\r\n\"C:\\x\\*\"\r\n\"C:\\b.js\"\r\n",
        "\"C:\\a.vbs\"\tSHA256=" + kHexa + " note\r\n\"C:\\c.vbs\" sha256=court\r\n",
        "\"C:\\\xE9.vbs\" sha256=" + kHexaMin + "\r\n\"\\\\serveur\\NETLOGON\\*\"\r\n"};
    for (const auto& f : fichiers) EXPECT_EQ(EcrireListe(LireListe(f)), f) << f;
    // SuiteEpinglee must give the leading blank and leave the case of the digits as it is.
    EXPECT_EQ(LireListe("\"C:\\a.vbs\" sha256=" + kHexa + "\r\n").front().suite,
              SuiteEpinglee(kHexa));
}

TEST(LectureListe, LesChemins) {
    // The pin is dropped without a trace, so a caller of LireEntrees cannot tell a pinned entry
    // from a plain one.
    EXPECT_EQ(LireEntrees("\"C:\\a.vbs\" sha256=" + kHexa + "\r\nb\r\n"),
              (std::vector<std::string>{"C:\\a.vbs", "b"}));
}

// The script's text found as a plain rule without building the list: only
// where the full reading finds it so.
struct CasEnClair {
    const char* nom;
    std::string contenu;
    bool nomme;
};

class ListeEnClair : public testing::TestWithParam<CasEnClair> {};

// Globals of one file are initialised in the order they are defined, so kS and kHexa must stay
// above the table, which builds its strings from them.
const std::string kS = "C:\\s\\a.vbs";

// A pinned occurrence does not end the search: a plain one later in the list still counts. In the
// case of the closing quote, the quote just before the path ends the entry begun on the line
// above, so the path is only that entry's suite. Letter case must match exactly.
const CasEnClair kCasEnClair[] = {
    {"quoted line", "\"C:\\x.js\"\r\n\"" + kS + "\"\r\n", true},
    {"unquoted, blanks around", "  " + kS + "   \r\n", true},
    {"unquoted after a comma", "C:\\x.js," + kS, true},
    {"a word that is no pin", "\"" + kS + "\" note\r\n", true},
    {"pinned", "\"" + kS + "\" sha256=" + kHexa + "\r\n", false},
    {"malformed pin", "\"" + kS + "\" sha256=abc\r\n", false},
    {"pinned, then plain", "\"" + kS + "\" sha256=" + kHexa + "\r\n\"" + kS + "\"\r\n", true},
    {"part of a longer entry", "\"" + kS + ".bak\"\r\n\"X" + kS + "\"\r\n", false},
    {"inside a quoted entry with a comma", "\"C:\\x.js," + kS + "\"\r\n", false},
    {"swallowed by an unterminated quote", "\"C:\\x.js\r\n" + kS + "\r\n", false},
    {"after the quote that closes a swallowing one", "\"C:\\x.js\r\n\"" + kS + "\r\n", false},
    {"other case", "\"c:\\S\\A.VBS\"\r\n", false},
    {"absent", "\"C:\\x.js\"\r\n", false},
    {"empty list", "", false},
};

TEST_P(ListeEnClair, CommeLaLectureEntiere) {
    const CasEnClair& c = GetParam();
    EXPECT_EQ(NommeEnClair(c.contenu, kS), c.nomme);
    bool reference = false;
    // A malformed pin is not Aucune, so it rules an entry out just as a valid one does.
    for (const auto& e : LireVues<char>(c.contenu))
        reference =
            reference || (e.chemin == kS && EmpreinteDe(e.suite).etat == EtatEmpreinte::Aucune);
    EXPECT_EQ(reference, c.nomme) << "the full reading";
}

INSTANTIATE_TEST_SUITE_P(Cas, ListeEnClair, testing::ValuesIn(kCasEnClair),
                         [](const testing::TestParamInfo<CasEnClair>& i) {
                             // The names in this table hold blanks and commas, which GoogleTest
                             // refuses, so the index serves instead, counted from 0: Cas4 is the
                             // row "pinned".
                             return "Cas" + std::to_string(i.index);
                         });

}  // namespace
}  // namespace veldorin
