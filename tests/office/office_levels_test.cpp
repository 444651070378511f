/*
 * Checks the path from an Office version to a security label and on to the REG ADD command that a
 * click runs. The version picks the value name, "Level" or "VBAWarnings", and the name picks the
 * scale on which a one-byte code becomes a wording and a colour. The wording is then a click's
 * whole state: SuiteCommandeClic reads the label and returns the command tail for the next level.
 * CodeRelu closes the loop by turning a written tail back into a code.
 */
#include "office/office_levels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "office/office_policy.h"

namespace veldorin {
namespace {

constexpr std::uint32_t kNoir = 0;
constexpr std::uint32_t kRouge = 0x000022E0;    // RGB(224,34,0)
constexpr std::uint32_t kVert = 0x00008000;     // RGB(0,128,0)
constexpr std::uint32_t kOrange = 0x000080F0;   // RGB(240,128,0)
constexpr std::uint32_t kVertVif = 0x0000C000;  // RGB(0,192,0)
constexpr std::uint32_t kGris = 0x00808040;     // RGB(64,128,128)

// Neither colour reads the same with red and blue swapped: 64, 128, 128 must give 0x808040, with
// red in the low byte.
TEST(CouleurRgb, RougeDansLOctetBas) {
    EXPECT_EQ(CouleurRgb(224, 34, 0), kRouge);
    EXPECT_EQ(CouleurRgb(64, 128, 128), kGris);
}

// The lookup returns the address of the table's own entry, not of a copy, and compares case for
// case, so "WORD" finds nothing.
TEST(ApplicationsOffice, OrdreEtNoms) {
    const char* const attendu[] = {"Word", "Excel", "Access", "PowerPoint", "Publisher"};
    ASSERT_EQ(ApplicationsOffice.size(), std::size(attendu));
    for (size_t i = 0; i < ApplicationsOffice.size(); ++i) {
        EXPECT_EQ(ApplicationsOffice[i].nom, attendu[i]);
        EXPECT_EQ(ApplicationNommee(attendu[i]), &ApplicationsOffice[i]);
    }
    EXPECT_EQ(ApplicationNommee("WORD"), nullptr);
    EXPECT_EQ(ApplicationNommee("Outlook"), nullptr);
    EXPECT_EQ(ApplicationNommee(""), nullptr);
}

// "Excel.Application." is 18 characters long, so the version starts at index 18 and takes at most
// two characters: "16.0" gives "16". This is a cut, not a parse: "9 " keeps its blank, and a
// shorter text gives an empty version.
TEST(NumVersionDepuisCurVer, DeuxCaracteresDepuisLeDixNeuvieme) {
    struct Cas {
        const char* curVer;
        const char* numVersion;
    } const cas[] = {
        {"Excel.Application.12", "12"},   {"Excel.Application.8", "8"},
        {"Excel.Application.16.0", "16"}, {"Excel.Application.", ""},
        {"Excel.Application", ""},        {"", ""},
        {"Excel.Application.9 ", "9 "},
    };
    for (const auto& c : cas) EXPECT_EQ(NumVersionDepuisCurVer(c.curVer), c.numVersion) << c.curVer;
}

// Blanks are skipped before the digits but refused after them. A number too large is not refused:
// the row of nines stops at the largest 64-bit value.
TEST(LireNombre, ChiffresApresBlancsSeulement) {
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    struct Cas {
        const char* texte;
        std::optional<std::uint64_t> nombre;
    } const cas[] = {
        {"12", 12},
        {"0", 0},
        {"007", 7},
        {" 8", 8},
        {"\t 3", 3},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"1 ", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1.0", std::nullopt},
        {"&H1", std::nullopt},
        {"1e2", std::nullopt},
        {"\x01", std::nullopt},
        {"abc", std::nullopt},
        {"18446744073709551615", kMax},
        {"99999999999999999999999", kMax},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(LireNombre(c.texte), c.nombre) << c.texte;
        EXPECT_EQ(EstNombre(c.texte), c.nombre.has_value()) << c.texte;
    }
}

// Matched as text, not as a number: " 8" finds nothing although LireNombre reads 8 from it.
TEST(TexteVersionOffice, ComparaisonTextuelle) {
    struct Cas {
        const char* numVersion;
        std::optional<std::string_view> texte;
    } const cas[] = {
        {"7", "Microsoft Office 95 a été détecté."},
        {"8", "Microsoft Office 97 a été détecté."},
        {"9", "Microsoft Office 2000 a été détecté."},
        {"10", "Microsoft Office 2002 a été détecté."},
        {"11", "Microsoft Office 2003 a été détecté."},
        {"12", "Microsoft Office 2007 a été détecté."},
        {"14", "Microsoft Office 2010 a été détecté."},
        {"15", "Microsoft Office 2013 a été détecté."},
        {"16", "Microsoft Office 2016 ou ultérieur a été détecté."},
        {"13", std::nullopt},
        {"17", std::nullopt},
        {"08", std::nullopt},
        {" 8", std::nullopt},
        {"16 ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cas) EXPECT_EQ(TexteVersionOffice(c.numVersion), c.texte) << c.numVersion;
}

// Made from the version alone: a refresh never adds to what the label showed
// before, known version or not.
TEST(TexteLabelVersion, VersionPuisUnSeulEntete) {
    struct Cas {
        const char* numVersion;
        const char* texte;
    } const cas[] = {
        {"12", "Microsoft Office 2007 a été détecté.\r\n\r\nLogiciels :"},
        {"14", "Microsoft Office 2010 a été détecté.\r\n\r\nLogiciels :"},
        {"16", "Microsoft Office 2016 ou ultérieur a été détecté.\r\n\r\nLogiciels :"},
        {"13", "\r\n\r\nLogiciels :"},
        {"17", "\r\n\r\nLogiciels :"},
        {"99", "\r\n\r\nLogiciels :"},
    };
    for (const auto& c : cas) EXPECT_EQ(TexteLabelVersion(c.numVersion), c.texte) << c.numVersion;
}

// The switch between 11 and 12 is numeric, so " 9" counts as 9. Text that is no number falls to
// "Level", which covers "9 " and the empty version that NumVersionDepuisCurVer can return.
TEST(NomValeurSecurite, LevelJusquA11EtSansNombre) {
    struct Cas {
        const char* numVersion;
        const char* nom;
    } const cas[] = {
        {"7", "Level"},        {"8", "Level"},        {"11", "Level"}, {" 9", "Level"},
        {"", "Level"},         {"ab", "Level"},       {"9 ", "Level"}, {"12", "VBAWarnings"},
        {"16", "VBAWarnings"}, {"99", "VBAWarnings"},
    };
    for (const auto& c : cas) EXPECT_EQ(NomValeurSecurite(c.numVersion), c.nom) << c.numVersion;
}

// The byte is taken as unsigned: 0xE9 must give 233, where a signed char would go negative. An
// empty text gives 0, a code without a wording on either scale.
TEST(CodeNiveau, PremierOctetSansSigne) {
    EXPECT_EQ(CodeNiveau("\x01"), 1);
    EXPECT_EQ(CodeNiveau("0"), 48);
    EXPECT_EQ(CodeNiveau("12"), '1');
    EXPECT_EQ(CodeNiveau("\xE9t"), 0xE9);
    EXPECT_EQ(CodeNiveau(""), 0);
}

// The same code differs by scale: 2 is "élevé !" under VBAWarnings and "moyen" under Level. The
// closing " !" is what later tells SuiteCommandeClic which scale such a label uses. 48 is the
// character '0', the form TexteNiveau gives to a Level of 0. A code without a wording keeps the
// prefix on black; an unknown application gives no display.
TEST(OfficeLevel, MotEtFondParNomEtCode) {
    struct Cas {
        const char* application;
        const char* nom;
        int code;
        const char* texte;
        std::uint32_t fond;
    } const cas[] = {
        {"Word", "VBAWarnings", 1, "Word - très faible !", kRouge},
        {"Word", "VBAWarnings", 48, "Word - élevé !", kVert},
        {"Word", "VBAWarnings", 2, "Word - élevé !", kVert},
        {"Word", "VBAWarnings", 3, "Word - moyen !", kOrange},
        {"Word", "VBAWarnings", 4, "Word - très élevé !", kVertVif},
        {"Excel", "VBAWarnings", 5, "Excel - ?", kGris},
        {"Access", "VBAWarnings", 0, "Access - ", kNoir},
        {"Access", "VBAWarnings", 6, "Access - ", kNoir},
        {"Access", "VBAWarnings", 255, "Access - ", kNoir},
        {"PowerPoint", "Level", 48, "PowerPoint - très élevé", kVertVif},
        {"PowerPoint", "Level", 1, "PowerPoint - très faible", kRouge},
        {"Publisher", "Level", 2, "Publisher - moyen", kOrange},
        {"Publisher", "Level", 3, "Publisher - élevé", kVert},
        {"Publisher", "Level", 0, "Publisher - ", kNoir},
        {"Publisher", "Level", 4, "Publisher - ", kNoir},
        {"Publisher", "Level", 5, "Publisher - ", kNoir},
        {"Word", "level", 1, "Word - ", kNoir},
    };
    for (const auto& c : cas) {
        const auto a = OfficeLevel(c.application, c.nom, c.code);
        ASSERT_TRUE(a.has_value()) << c.texte;
        EXPECT_EQ(a->texte, c.texte);
        EXPECT_EQ(a->fond, c.fond) << c.texte;
    }
    EXPECT_FALSE(OfficeLevel("WORD", "VBAWarnings", 1).has_value());
    EXPECT_FALSE(OfficeLevel("Outlook", "Level", 1).has_value());
}

// An absent VBAWarnings shows like code 5 and an absent Level like code 3. Both wordings step on a
// click, so a level can be set before a value exists.
TEST(OfficeLevel, ValeurAbsente) {
    const auto vba = OfficeLevelAbsent("Excel", "VBAWarnings");
    ASSERT_TRUE(vba.has_value());
    EXPECT_EQ(vba->texte, "Excel - ?");
    EXPECT_EQ(vba->fond, kGris);
    const auto level = OfficeLevelAbsent("Word", "Level");
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(level->texte, "Word - élevé");
    EXPECT_EQ(level->fond, kVert);
    EXPECT_FALSE(OfficeLevelAbsent("Outlook", "Level").has_value());
}

// The label must match whole; a stray blank or another application's prefix gives no command.
// VBAWarnings steps 1, 2, 3, 4 and back to 1, Level 1, 2, 3, 0 and back to 1, so "élevé" without "
// !" is 3 and writes 0.
TEST(SuiteCommandeClic, TexteEntierExact) {
    struct Cas {
        const char* application;
        const char* label;
        const char* suite;  // null: no command
    } const cas[] = {
        {"Word", "Word - ?", " /v VBAWarnings /t REG_DWORD /d 1 /f"},
        {"Word", "Word - très faible !", " /v VBAWarnings /t REG_DWORD /d 2 /f"},
        {"Excel", "Excel - élevé !", " /v VBAWarnings /t REG_DWORD /d 3 /f"},
        {"Access", "Access - moyen !", " /v VBAWarnings /t REG_DWORD /d 4 /f"},
        {"Publisher", "Publisher - très élevé !", " /v VBAWarnings /t REG_DWORD /d 1 /f"},
        {"Word", "Word - très faible", " /v Level /t REG_DWORD /d 2 /f"},
        {"PowerPoint", "PowerPoint - moyen", " /v Level /t REG_DWORD /d 3 /f"},
        {"Word", "Word - élevé", " /v Level /t REG_DWORD /d 0 /f"},
        {"Word", "Word - très élevé", " /v Level /t REG_DWORD /d 1 /f"},
        {"Word", "WORD", nullptr},
        {"Word", "Word - ", nullptr},
        {"Word", "Word", nullptr},
        {"Word", "", nullptr},
        {"Word", "Word - ? ", nullptr},
        {"Word", "Word -?", nullptr},
        {"Word", "word - ?", nullptr},
        {"Word", "Excel - ?", nullptr},
        {"Word", "Word - Word - ?", nullptr},
        {"Outlook", "Outlook - ?", nullptr},
    };
    for (const auto& c : cas) {
        const auto s = SuiteCommandeClic(c.application, c.label);
        if (c.suite == nullptr) {
            EXPECT_FALSE(s.has_value()) << c.label;
        } else {
            EXPECT_EQ(s, c.suite) << c.label;
        }
    }
}

// The value a tail writes, as the settings window reads it back.
int CodeRelu(std::string_view suite, std::string_view nom) {
    // The value is what stands between this prefix and the closing " /f", whose length is the 3
    // below: "/d 4 /f" leaves "4".
    const std::string debut = " /v " + std::string(nom) + " /t REG_DWORD /d ";
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which does not compile in a
    // function returning int.
    EXPECT_TRUE(suite.starts_with(debut)) << suite;
    EXPECT_TRUE(suite.ends_with(" /f")) << suite;
    const auto valeur = LireNombre(suite.substr(debut.size(), suite.size() - debut.size() - 3));
    EXPECT_TRUE(valeur.has_value()) << suite;
    // The number takes a registry value's route: DWORD, text, first byte. A 2 comes back as 2, but
    // a 0 under Level becomes the text "0" and so 48.
    return CodeNiveau(
        TexteNiveau(ValeurDword(static_cast<std::uint32_t>(valeur.value_or(0))), nom));
}

// The value written and the wording shown must agree: "Word - élevé" writes 0, which reads back as
// 48 and shows "Word - très élevé". The VBAWarnings ring starts at "?" but does not return to it.
TEST(SuiteCommandeClic, ChaqueClicMeneAuNiveauSuivant) {
    struct Cas {
        const char* nom;
        const char* depart;
        std::vector<const char*> suivants;
    } const cas[] = {
        {"VBAWarnings",
         "Word - ?",
         {"Word - très faible !", "Word - élevé !", "Word - moyen !", "Word - très élevé !",
          "Word - très faible !"}},
        {"Level",
         "Word - très faible",
         {"Word - moyen", "Word - élevé", "Word - très élevé", "Word - très faible"}},
    };
    for (const auto& c : cas) {
        std::string label = c.depart;
        for (const char* suivant : c.suivants) {
            const auto suite = SuiteCommandeClic("Word", label);
            ASSERT_TRUE(suite.has_value()) << label;
            const auto a = OfficeLevel("Word", c.nom, CodeRelu(*suite, c.nom));
            ASSERT_TRUE(a.has_value());
            EXPECT_EQ(a->texte, suivant) << "après " << label;
            // The text really shown, not the expected one, is what the next click receives.
            label = a->texte;
        }
    }
    // What is written for an absent VBAWarnings shows as the absent display.
    EXPECT_EQ(OfficeLevel("Word", "VBAWarnings", CodeRelu(kSuiteVbaAbsente, "VBAWarnings"))->texte,
              OfficeLevelAbsent("Word", "VBAWarnings")->texte);
}

// CleSecurite adds ".0" to the version and names no hive; CommandeChangement puts "REG ADD HKCU\"
// in front and the tail behind. The tail brings its own leading blank.
TEST(CommandeChangement, CleDeSecuriteDeLaVersion) {
    EXPECT_EQ(CleSecurite("12", "Word"), "SOFTWARE\\Microsoft\\Office\\12.0\\Word\\Security");
    EXPECT_EQ(CleSecurite("8", "PowerPoint"),
              "SOFTWARE\\Microsoft\\Office\\8.0\\PowerPoint\\Security");
    EXPECT_EQ(CommandeChangement("12", "Excel", kSuiteVbaAbsente),
              "REG ADD HKCU\\SOFTWARE\\Microsoft\\Office\\12.0\\Excel\\Security"
              " /v VBAWarnings /t REG_DWORD /d 5 /f");
    EXPECT_EQ(CommandeChangement("9", "Access", *SuiteCommandeClic("Access", "Access - élevé")),
              "REG ADD HKCU\\SOFTWARE\\Microsoft\\Office\\9.0\\Access\\Security"
              " /v Level /t REG_DWORD /d 0 /f");
}

}  // namespace
}  // namespace veldorin
