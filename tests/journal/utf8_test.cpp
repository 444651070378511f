/*
 * Checks the conversions that keep journal text well-formed UTF-8: replacing malformed bytes,
 * cutting without splitting a character, and turning wide strings into UTF-8. Repair is tested on
 * chosen sequences, then on a wide range of byte combinations for stability under a second pass.
 * The TexteUtf8 test works mostly at compile time, checking which conversions the type allows.
 */
#include "journal/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace veldorin {
namespace {

// A macro rather than a constant so that it joins neighbouring string literals. Those breaks also
// end a hex escape, which would otherwise absorb a following letter such as a or e.
#define FFFD "\xEF\xBF\xBD"

// nom becomes the end of the generated test name, so it must be unique and limited to letters,
// digits and underscores.
struct CasReparation {
    const char* nom;
    std::string entree;
    std::string attendu;
};

class Reparation : public testing::TestWithParam<CasReparation> {};

// A sequence cut short counts as one malformed part: E2 82 at the end gives one replacement. Bytes
// that cannot begin a valid sequence together are replaced one by one: E0 may not be followed by
// 80, so E0 80 AF gives three.
TEST_P(Reparation, UnRemplacementParPartieMalFormee) {
    EXPECT_EQ(Utf8Repare(GetParam().entree), GetParam().attendu);
}

// Covers both sides of each boundary: U+D7FF and U+E000 pass while the surrogate between them does
// not, and U+10FFFF passes while the next value fails. In coupee_avant_tete, the C3 that
// interrupts E2 starts a character of its own, so the é must survive.
INSTANTIATE_TEST_SUITE_P(
    Cas, Reparation,
    testing::Values(CasReparation{"vide", "", ""}, CasReparation{"ascii", "C:\\a.vbs", "C:\\a.vbs"},
                    CasReparation{"octet_nul", std::string("a\0b", 3), std::string("a\0b", 3)},
                    CasReparation{"deux_trois_quatre_octets", "é€𝄞", "é€𝄞"},
                    CasReparation{"limites_valides",
                                  "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80"
                                  "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
                                  "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80"
                                  "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
                    CasReparation{"suite_isolee", "a\x80z", "a" FFFD "z"},
                    CasReparation{"ansi_1252", "C:\\\xE9t\xE9.vbs", "C:\\" FFFD "t" FFFD ".vbs"},
                    CasReparation{"c0_c1_toujours_fausses", "\xC0\xAF\xC1\xBF",
                                  FFFD FFFD FFFD FFFD},
                    CasReparation{"trop_long_trois", "\xE0\x80\xAF", FFFD FFFD FFFD},
                    CasReparation{"trop_long_quatre", "\xF0\x8F\xBF\xBF", FFFD FFFD FFFD FFFD},
                    CasReparation{"surrogat", "\xED\xA0\x80", FFFD FFFD FFFD},
                    CasReparation{"au_dela_10ffff", "\xF4\x90\x80\x80", FFFD FFFD FFFD FFFD},
                    CasReparation{"f5_a_ff", "\xF5\xF8\xFE\xFF", FFFD FFFD FFFD FFFD},
                    CasReparation{"coupee_en_fin", "ab\xE2\x82", "ab" FFFD},
                    CasReparation{"coupee_quatre_en_fin", "\xF0\x9F\x98", FFFD},
                    CasReparation{"coupee_avant_ascii", "\xE2\x82z\xC3", FFFD "z" FFFD},
                    CasReparation{"coupee_avant_tete", "\xE2\xC3\xA9", FFFD "é"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Reparation, TousLesOctetsSeulsOuParDeux) {
    // Whatever comes in, what comes out is left alone by a second pass.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            // The fixed continuation byte lets some combinations form complete characters, such as
            // C3 A9 after an ASCII byte or E2 82 A9, next to the broken ones.
            const std::string s{static_cast<char>(a), static_cast<char>(b), '\xA9'};
            const std::string r = Utf8Repare(s);
            ASSERT_EQ(Utf8Repare(r), r) << a << " " << b;
        }
    }
}

TEST(Troncature, NeCoupePasUnCaractere) {
    struct Cas {
        std::string texte;
        std::size_t n;
        std::string attendu;
    };
    // n counts bytes, not characters. "a€" takes 4 bytes, so a limit of 3 falls inside the € and
    // the cut moves back to "a". The result can be empty even when n is not zero, as with 3 bytes
    // for a four-byte first character.
    const Cas cas[] = {
        {"abc", 5, "abc"}, {"abc", 3, "abc"}, {"abc", 2, "ab"}, {"aé", 2, "a"},
        {"aé", 3, "aé"},   {"a€", 3, "a"},    {"a€", 2, "a"},   {"𝄞b", 3, ""},
        {"𝄞b", 4, "𝄞"},    {"", 0, ""},       {"é", 0, ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Utf8Tronque(c.texte, c.n), c.attendu) << c.texte << " " << c.n;
}

// ANSI bytes travel in std::string too: none becomes journal text without
// the type named at the call, while a literal of the sources (UTF-8) does.
TEST(TexteUtf8, NeNaitDUnStringQueNomme) {
    static_assert(!std::is_convertible_v<std::string, TexteUtf8>);
    // A pointer is refused while an array of const char is accepted below, which is how a literal
    // is told apart from text obtained at run time.
    static_assert(!std::is_convertible_v<const char*, TexteUtf8>);
    static_assert(!std::is_assignable_v<TexteUtf8&, std::string>);
    static_assert(!std::is_assignable_v<TexteUtf8&, std::string_view>);
    static_assert(std::is_constructible_v<TexteUtf8, std::string>);
    static_assert(std::is_convertible_v<const char(&)[4], TexteUtf8>);
    // Reading stays implicit, so a TexteUtf8 can be passed wherever a string_view is expected;
    // only the way in is restricted.
    static_assert(std::is_convertible_v<TexteUtf8, std::string_view>);
    TexteUtf8 t = "été";
    EXPECT_EQ(t, "\xC3\xA9t\xC3\xA9");
    t = TexteUtf8(std::string("\xE9t\xE9"));  // named: the repair is then the reader's
    EXPECT_EQ(Utf8Repare(t), FFFD "t" FFFD);
}

// Wide texts as the Windows side and the native tests hold them: UTF-16
// pairs joined, a lone surrogate replaced.
TEST(Utf8DepuisLarge16, PairesJointesSurrogatsSeulsRemplaces) {
    struct Cas {
        std::wstring large;
        // Surrogates are given as separate wchar_t units because a literal emoji would be a single
        // unit where wchar_t has 32 bits. D83D DE00 joins as 0x10000 + 0x3D * 0x400 + 0x200 =
        // U+1F600. A lone high surrogate is replaced without consuming the letter after it.
        std::string utf8;
    } const cas[] = {
        {L"C:\\Outils", "C:\\Outils"},
        {L"r\u00E8gle refus\u00E9e",
         "r\xC3\xA8"
         "gle refus\xC3\xA9"
         "e"},
        {L"\u30BD", "\xE3\x82\xBD"},
        {std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, "\xF0\x9F\x98\x80"},
        {std::wstring{wchar_t(0xD83D), L'a'},
         "\xEF\xBF\xBD"
         "a"},
        {std::wstring{wchar_t(0xDE00)}, "\xEF\xBF\xBD"},
        {L"", ""},
    };
    for (const Cas& c : cas) EXPECT_EQ(Utf8DepuisLarge16(c.large), c.utf8);
}

}  // namespace
}  // namespace veldorin
