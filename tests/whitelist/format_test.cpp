#include "whitelist/format.h"

#include <gtest/gtest.h>

#include <random>

namespace veldorin {
namespace {

using Entrees = std::vector<std::string>;

struct CasLecture {
    const char* nom;
    std::string contenu;
    Entrees attendu;
};

class LectureListe : public testing::TestWithParam<CasLecture> {};

TEST_P(LectureListe, DonneLesEntrees) {
    EXPECT_EQ(LireEntrees(GetParam().contenu), GetParam().attendu);
}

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
    EXPECT_EQ(EcrireEntrees({}), "");
}

TEST(EcritureListe, SeRelitALIdentique) {
    const Entrees liste{"C:\\Program Files\\Outils\\sauve.vbs", "C:\\x,y\\z.js", "", "  blancs  ",
                        "C:\\\xC0"
                        "cc\xE8nts\\\xE9t\xE9.wsf"};
    EXPECT_EQ(LireEntrees(EcrireEntrees(liste)), liste);
}

TEST(LectureListe, GrandsFichiers) {
    std::string ligne(100000, 'x');
    EXPECT_EQ(LireEntrees(ligne + "\r\n"), Entrees{ligne});

    Entrees beaucoup;
    for (int i = 0; i < 100000; ++i) beaucoup.push_back("C:\\s\\" + std::to_string(i) + ".vbs");
    EXPECT_EQ(LireEntrees(EcrireEntrees(beaucoup)), beaucoup);
}

// Random bytes drawn from the characters the reader cares about: it must end,
// stay in bounds (the sanitizers watch), and re-read what it writes.
TEST(LectureListe, OctetsAuHasard) {
    std::mt19937 gen(20261222);
    const char alphabet[] = {'"', ',', '\r', '\n', ' ', 'a', '\\', '\0', '\xE9'};
    for (int tour = 0; tour < 20000; ++tour) {
        std::string s(gen() % 64, '\0');
        for (char& c : s) c = alphabet[gen() % sizeof alphabet];
        const Entrees lu = LireEntrees(s);
        size_t total = 0;
        for (const auto& e : lu) total += e.size();
        ASSERT_LE(total, s.size());
        Entrees sansGuillemets;
        for (const auto& e : lu)
            if (e.find('"') == std::string::npos) sansGuillemets.push_back(e);
        ASSERT_EQ(LireEntrees(EcrireEntrees(sansGuillemets)), sansGuillemets);
    }
}

}  // namespace
}  // namespace veldorin
