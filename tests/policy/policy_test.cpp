/*
 * Checks how raw registry values become a Strategie: settings, whitelist entries, a banner text
 * and report lines for what was ignored. The helpers build values as the bytes the registry holds,
 * and Cle passes them to InterpreterStrategie with an expander that does not depend on the
 * machine. A bad value is dropped alone and reported, which leaves its setting empty and the
 * others in force. Whitelist texts are handed over for ScinderTextes to parse, and the banner text
 * stays whole until CouperMessage cuts it.
 */
#include "policy/policy.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

#include "whitelist/lignes_texte.h"

namespace veldorin {
namespace {

// Gives a text's UTF-16 bytes, low byte first: "é" becomes E9 00. The masks keep 16 bits of a
// character, so one above U+FFFF must be passed as two halves where wchar_t is wider.
std::string Octets(std::wstring_view t, bool zeroFinal = true) {
    std::string o;
    for (wchar_t c : t) {
        o += static_cast<char>(c & 0xFF);
        o += static_cast<char>((c >> 8) & 0xFF);
    }
    if (zeroFinal) o += std::string(2, '\0');
    return o;
}

ValeurStrategie Dword(std::wstring nom, std::uint32_t n) {
    std::string o(4, '\0');
    // Low byte first, as a REG_DWORD is stored, whatever the host's own byte order: 7 gives 07 00
    // 00 00.
    for (int i = 0; i < 4; ++i) o[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return {std::move(nom), TypeValeur::Dword, o};
}
ValeurStrategie Sz(std::wstring nom, std::wstring_view t) {
    return {std::move(nom), TypeValeur::Sz, Octets(t)};
}
ValeurStrategie ExpandSz(std::wstring nom, std::wstring_view t) {
    return {std::move(nom), TypeValeur::ExpandSz, Octets(t)};
}

// %SystemRoot% only, as a plain table; "%ECHEC%" cannot be expanded.
std::optional<std::wstring> Developper(std::wstring_view t) {
    if (t.find(L"%ECHEC%") != std::wstring_view::npos) return std::nullopt;
    std::wstring r(t);
    const std::wstring var = L"%SystemRoot%";
    // The search restarts from the front after a replacement. It ends because "C:\Windows" does
    // not contain the variable.
    for (auto pos = r.find(var); pos != std::wstring::npos; pos = r.find(var))
        r.replace(pos, var.size(), L"C:\\Windows");
    return r;
}

Strategie Cle(std::vector<ValeurStrategie> valeurs, std::vector<ValeurStrategie> liste = {},
              bool sousCle = false) {
    LectureStrategie l;
    l.cle = true;
    l.valeurs = std::move(valeurs);
    // Must come before the move below: once moved from, liste can no longer tell whether it held
    // entries.
    l.sousCleListe = sousCle || !liste.empty();
    l.liste = std::move(liste);
    return InterpreterStrategie(l, Developper);
}

std::vector<std::wstring> Lignes(const Strategie& s) {
    std::vector<std::wstring> r;
    for (const auto& i : s.ignorees) r.push_back(i.ligne);
    return r;
}

// A missing key and an empty key give the same settings; cle alone tells them apart.
TEST(Strategie, SansCleRienNeChange) {
    const Strategie s = InterpreterStrategie({}, Developper);
    EXPECT_FALSE(s.cle);
    // These are optionals, so presence is tested: a setting wrongly read as false would fail here
    // too.
    EXPECT_FALSE(s.mode || s.ignorerListeLocale || s.protegerOuvrir);
    EXPECT_TRUE(s.listeBlanche.empty() && s.messageBandeau.empty() && s.ignorees.empty());
    EXPECT_FALSE(EnAudit(s) || IgnoreListeLocale(s) || ProtegeOuvrir(s));

    const Strategie vide = Cle({});
    EXPECT_TRUE(vide.cle);
    EXPECT_FALSE(vide.mode || vide.ignorerListeLocale || vide.protegerOuvrir);
    EXPECT_TRUE(vide.ignorees.empty());
}

// One DWORD setting: what it gives, and the line shown when it is ignored.
struct CasDword {
    ValeurStrategie valeur;
    std::optional<bool> enForce;  // Mode: Audit; the others: on
    std::wstring ligne;           // empty when taken
};

class StrategieDword : public testing::TestWithParam<CasDword> {};

// Brings three settings to one type so that one table can test them. Names are compared exactly
// and an unmatched one falls through to protegerOuvrir, so the caller must first give the name the
// constant's spelling.
std::optional<bool> EnForce(const Strategie& s, std::wstring_view nom) {
    if (nom == kValeurMode)
        return s.mode ? std::optional(*s.mode == ModeProtection::Audit) : std::nullopt;
    if (nom == kValeurIgnorerListeLocale) return s.ignorerListeLocale;
    return s.protegerOuvrir;
}

TEST_P(StrategieDword, LuOuIgnoreEtDit) {
    const CasDword& c = GetParam();
    const Strategie s = Cle({c.valeur});
    // The registry's names are case-blind: the lookup by the constant is.
    std::wstring nom = c.valeur.nom;
    for (const wchar_t* k : {kValeurMode, kValeurIgnorerListeLocale, kValeurProtegerOuvrir}) {
        // Both copies are lowered, so "mode" matches kValeurMode and nom takes the constant's
        // spelling, which EnForce needs.
        std::wstring a = nom, b = k;
        for (auto& ch : a) ch = towlower(ch);
        for (auto& ch : b) ch = towlower(ch);
        if (a == b) nom = k;
    }
    EXPECT_EQ(EnForce(s, nom), c.enForce);
    if (c.ligne.empty()) {
        // The message is evaluated only on failure, when ignorees has an element to index.
        EXPECT_TRUE(s.ignorees.empty()) << s.ignorees[0].ligne;
    } else {
        ASSERT_EQ(s.ignorees.size(), 1u);
        EXPECT_EQ(s.ignorees[0].ligne, c.ligne);
        EXPECT_EQ(s.ignorees[0].nom, c.valeur.nom);
    }
}

// Type is checked before size and size before range: a REG_QWORD of 8 bytes reports its type, a
// DWORD of 8 bytes its size. Numbers print as unsigned, so 0xFFFFFFFF shows as 4294967295. Byte
// strings containing zeros are given with their length, since a plain literal would end at the
// first zero.
INSTANTIATE_TEST_SUITE_P(
    Cas, StrategieDword,
    testing::Values(
        CasDword{Dword(kValeurMode, 0), false, L""}, CasDword{Dword(kValeurMode, 1), true, L""},
        CasDword{Dword(L"mode", 1), true, L""},
        CasDword{Dword(kValeurMode, 7), std::nullopt, L"Mode : valeur 7 hors limites, ignorée"},
        CasDword{Dword(kValeurMode, 0xFFFFFFFF), std::nullopt,
                 L"Mode : valeur 4294967295 hors limites, ignorée"},
        // A "1" typed as text is not what the Group Policy client writes.
        CasDword{Sz(kValeurMode, L"1"), std::nullopt, L"Mode : type REG_SZ inattendu, ignorée"},
        CasDword{{kValeurMode, TypeValeur::Dword, std::string(2, '\1')},
                 std::nullopt,
                 L"Mode : taille de 2 octets inattendue, ignorée"},
        CasDword{{kValeurMode, TypeValeur::Dword, std::string(8, '\0')},
                 std::nullopt,
                 L"Mode : taille de 8 octets inattendue, ignorée"},
        CasDword{{kValeurMode, static_cast<TypeValeur>(11), std::string(8, '\0')},
                 std::nullopt,
                 L"Mode : type REG_QWORD inattendu, ignorée"},
        CasDword{{kValeurMode, static_cast<TypeValeur>(5), std::string("\0\0\0\1", 4)},
                 std::nullopt,
                 L"Mode : type REG_DWORD_BIG_ENDIAN inattendu, ignorée"},
        CasDword{Dword(kValeurIgnorerListeLocale, 1), true, L""},
        CasDword{Dword(kValeurIgnorerListeLocale, 0), false, L""},
        CasDword{Sz(kValeurIgnorerListeLocale, L"1"), std::nullopt,
                 L"IgnorerListeLocale : type REG_SZ inattendu, ignorée"},
        CasDword{Dword(kValeurIgnorerListeLocale, 2), std::nullopt,
                 L"IgnorerListeLocale : valeur 2 hors limites, ignorée"},
        CasDword{Dword(kValeurProtegerOuvrir, 1), true, L""},
        CasDword{Dword(kValeurProtegerOuvrir, 0), false, L""},
        CasDword{{kValeurProtegerOuvrir, static_cast<TypeValeur>(0x4242), ""},
                 std::nullopt,
                 L"ProtegerOuvrir : type 16962 inattendu, ignorée"},
        CasDword{{kValeurProtegerOuvrir, TypeValeur::Binaire, std::string("\1\0\0\0", 4)},
                 std::nullopt,
                 L"ProtegerOuvrir : type REG_BINARY inattendu, ignorée"}));

TEST(Strategie, ValeurInconnueMontree) {
    // "Mod" is not taken for Mode. The empty name is the key's default value and is shown as such,
    // and the line break in "A\nB" becomes "?" so that the report stays on one line.
    const Strategie s = Cle({Dword(L"Mod", 1), Dword(L"", 1), Dword(L"A\nB", 1)});
    EXPECT_FALSE(s.mode);
    EXPECT_EQ(Lignes(s), (std::vector<std::wstring>{
                             L"Mod : valeur inconnue de cette version, ignorée",
                             L"(par défaut) : valeur inconnue de cette version, ignorée",
                             L"A?B : valeur inconnue de cette version, ignorée"}));
    // A name too long for one line of the state window is cut.
    const Strategie longue = Cle({Dword(std::wstring(5000, L'x'), 1)});
    ASSERT_EQ(longue.ignorees.size(), 1u);
    // 63 characters and the ellipsis make 64.
    EXPECT_EQ(longue.ignorees[0].nom, std::wstring(63, L'x') + L"\u2026");
}

// A refused value has no entrees and gives the report in ligne; a taken one leaves ligne empty.
struct CasEntree {
    ValeurStrategie valeur;
    std::vector<std::wstring> entrees;
    std::wstring ligne;
};

class StrategieListe : public testing::TestWithParam<CasEntree> {};

TEST_P(StrategieListe, EntreeCommeUneLigneDuFichier) {
    const CasEntree& c = GetParam();
    const Strategie s = Cle({}, {c.valeur});
    // Read as the whitelist reads a line of its file.
    EXPECT_EQ(ScinderTextes(s.listeBlanche).chemins, c.entrees);
    // ScinderTextes puts pinned texts in another list, so the raw count is checked too: a refused
    // value must leave nothing behind, not even an empty entry.
    EXPECT_EQ(s.listeBlanche.size(), c.entrees.size());
    if (c.ligne.empty()) {
        EXPECT_TRUE(s.ignorees.empty()) << s.ignorees[0].ligne;
    } else {
        EXPECT_EQ(Lignes(s), std::vector<std::wstring>{c.ligne});
    }
}

// Outer blanks and quotes go, even an opening quote without its partner, while a comma stays in
// the path. Less than one whole character, such as the lone byte 'C', counts as empty. A line
// break refuses the whole value, so two paths in one value do not become two entries. Reports put
// the subkey before the name, which sets list values apart from settings.
INSTANTIATE_TEST_SUITE_P(
    Cas, StrategieListe,
    testing::Values(
        CasEntree{Sz(L"1", L"C:\\Scripts\\a.vbs"), {L"C:\\Scripts\\a.vbs"}, L""},
        CasEntree{ExpandSz(L"1", L"%SystemRoot%\\a.vbs"), {L"C:\\Windows\\a.vbs"}, L""},
        // REG_SZ is never expanded: the Group Policy client writes REG_EXPAND_SZ for that.
        CasEntree{Sz(L"1", L"%SystemRoot%\\a.vbs"), {L"%SystemRoot%\\a.vbs"}, L""},
        CasEntree{
            Sz(L"1", L"  \"C:\\Program Files\\x.vbs\"  "), {L"C:\\Program Files\\x.vbs"}, L""},
        CasEntree{Sz(L"1", L"\"C:\\x.vbs"), {L"C:\\x.vbs"}, L""},
        CasEntree{Sz(L"1", L"C:\\a,b.vbs  "), {L"C:\\a,b.vbs"}, L""},
        CasEntree{Sz(L"1", L"C:\\\u00e9t\u00e9\\\u65e5\u672c.vbs"),
                  {L"C:\\\u00e9t\u00e9\\\u65e5\u672c.vbs"},
                  L""},
        // No final zero, or an odd last byte: read up to the end of the whole characters.
        CasEntree{{L"2", TypeValeur::Sz, Octets(L"C:\\b.vbs", false)}, {L"C:\\b.vbs"}, L""},
        CasEntree{{L"2", TypeValeur::Sz, Octets(L"C:\\b.vbs", false) + 'x'}, {L"C:\\b.vbs"}, L""},
        // An embedded zero ends the text, as every reader of a REG_SZ sees it.
        CasEntree{{L"3", TypeValeur::Sz, Octets(L"C:\\c.vbs") + Octets(L"D:\\autre.vbs")},
                  {L"C:\\c.vbs"},
                  L""},
        CasEntree{Sz(L"4", L""), {}, L"ListeBlanche\\4 : entrée vide, ignorée"},
        CasEntree{Sz(L"4", L"   "), {}, L"ListeBlanche\\4 : entrée vide, ignorée"},
        CasEntree{Sz(L"4", L"\"\""), {}, L"ListeBlanche\\4 : entrée vide, ignorée"},
        CasEntree{{L"4", TypeValeur::Sz, ""}, {}, L"ListeBlanche\\4 : entrée vide, ignorée"},
        CasEntree{{L"4", TypeValeur::Sz, std::string(1, 'C')},
                  {},
                  L"ListeBlanche\\4 : entrée vide, ignorée"},
        CasEntree{Sz(L"5", L"C:\\a.vbs\r\nC:\\b.vbs"),
                  {},
                  L"ListeBlanche\\5 : caractère de contrôle dans l'entrée, ignorée"},
        CasEntree{Dword(L"6", 1), {}, L"ListeBlanche\\6 : type REG_DWORD inattendu, ignorée"},
        CasEntree{{L"7", static_cast<TypeValeur>(7), Octets(L"C:\\a.vbs") + std::string(2, '\0')},
                  {},
                  L"ListeBlanche\\7 : type REG_MULTI_SZ inattendu, ignorée"},
        CasEntree{ExpandSz(L"8", L"%ECHEC%\\a.vbs"),
                  {},
                  L"ListeBlanche\\8 : variables impossibles à développer, ignorée"}));

// A value carries a pin as a line of the file does: the policy hands the
// text over whole, and the whitelist's reader finds path and pin.
TEST(Strategie, EntreeEpingleeGardeSonEmpreinte) {
    const std::wstring hexa(64, L'a');
    // The first value is named by its own text and the second by a number: the name plays no part
    // in reading. The second also has outer blanks, a capital SHA256= and a variable, expanded
    // before the path is parsed.
    const Strategie s =
        Cle({}, {Sz(L"\"C:\\p.vbs\" sha256=" + hexa, L"\"C:\\p.vbs\" sha256=" + hexa),
                 ExpandSz(L"2", L" \"%SystemRoot%\\q.vbs\" SHA256=" + hexa + L" ")});
    EXPECT_TRUE(s.ignorees.empty());
    const ListeTextes l = ScinderTextes(s.listeBlanche);
    // A pinned entry must not also stand among the plain paths, where nothing would tie it to its
    // hash.
    EXPECT_TRUE(l.chemins.empty());
    ASSERT_EQ(l.epinglees.size(), 2u);
    EXPECT_EQ(l.epinglees[0].chemin, L"C:\\p.vbs");
    EXPECT_EQ(l.epinglees[1].chemin, L"C:\\Windows\\q.vbs");
    for (const auto& e : l.epinglees) EXPECT_EQ(e.empreinte, std::string(64, 'a'));
}

// The DWORD between the two texts is dropped and reported without disturbing their order or the
// Mode setting.
TEST(Strategie, ListeDansLOrdreLuMalgreLesValeursIgnorees) {
    const Strategie s = Cle({Dword(kValeurMode, 1)}, {Sz(L"1", L"C:\\a.vbs"), Dword(L"2", 3),
                                                      ExpandSz(L"3", L"%SystemRoot%\\c.js")});
    EXPECT_EQ(ScinderTextes(s.listeBlanche).chemins,
              (std::vector<std::wstring>{L"C:\\a.vbs", L"C:\\Windows\\c.js"}));
    EXPECT_TRUE(EnAudit(s));
    EXPECT_EQ(Lignes(s),
              std::vector<std::wstring>{L"ListeBlanche\\2 : type REG_DWORD inattendu, ignorée"});
}

TEST(Strategie, ListeTronqueeDite) {
    // Filled by hand because Cle does not set listeTronquee. The report follows from that flag,
    // not from a count: one entry is enough here, and it stays in the list.
    LectureStrategie l;
    l.cle = l.sousCleListe = l.listeTronquee = true;
    l.liste = {Sz(L"1", L"C:\\a.vbs")};
    const Strategie s = InterpreterStrategie(l, Developper);
    EXPECT_EQ(s.listeBlanche.size(), 1u);
    EXPECT_EQ(Lignes(s),
              std::vector<std::wstring>{
                  L"ListeBlanche : plus de 100000 valeurs, les suivantes sont ignorées"});
}

// Carriage return and line feed each become a blank, hence the two blanks in "Appeler  le 3000",
// while the blanks and the tab at the ends are removed.
TEST(Strategie, MessageBandeau) {
    EXPECT_EQ(Cle({Sz(kValeurMessageBandeau, L"Support : 01 23 45 67 89")}).messageBandeau,
              L"Support : 01 23 45 67 89");
    // One line: the banner has room for no more.
    EXPECT_EQ(Cle({Sz(kValeurMessageBandeau, L"  Appeler\r\nle 3000\t ")}).messageBandeau,
              L"Appeler  le 3000");
    EXPECT_EQ(Cle({ExpandSz(kValeurMessageBandeau, L"Voir %SystemRoot%")}).messageBandeau,
              L"Voir C:\\Windows");
    // Kept whole: the display cuts it to its room.
    const std::wstring long_(500, L'a');
    EXPECT_EQ(Cle({Sz(kValeurMessageBandeau, long_)}).messageBandeau, long_);
    const Strategie mauvais = Cle({Dword(kValeurMessageBandeau, 1)});
    EXPECT_TRUE(mauvais.messageBandeau.empty());
    EXPECT_EQ(Lignes(mauvais),
              std::vector<std::wstring>{L"MessageBandeau : type REG_DWORD inattendu, ignorée"});
}

TEST(Strategie, CouperMessage) {
    // The limit includes the ellipsis: 201 characters at 200 keep 199 and the ellipsis, while
    // exactly 200 pass unchanged. At 1 the ellipsis alone fits, at 0 nothing does.
    struct Cas {
        std::wstring texte;
        std::size_t limite;
        std::wstring attendu;
    };
    const std::wstring pile(200, L'a');
    // Given as numbers, the halves are two characters whatever the width of wchar_t. At limit 4
    // three characters may stay: in "ab" + paire the third is a first half, so it goes too and the
    // result is shorter than the limit. In "a" + paire the three end on a whole pair.
    const std::wstring paire{wchar_t(0xD83D), wchar_t(0xDCDE)};
    const Cas cas[] = {
        {L"", 200, L""},
        {pile, 200, pile},
        {pile + L"b", 200, std::wstring(199, L'a') + L"\u2026"},
        {L"abcdef", 4, L"abc\u2026"},
        {L"abcdef", 1, L"\u2026"},
        {L"abcdef", 0, L""},
        // U+1F4DE as Windows holds it, two halves: never one without the other.
        {L"ab" + paire + L"cd", 4, L"ab\u2026"},
        {L"a" + paire + L"cd", 4, L"a" + paire + L"\u2026"},
    };
    for (const auto& c : cas) EXPECT_EQ(CouperMessage(c.texte, c.limite), c.attendu);
    // Without a limit argument the cut is at kLongueurMessageBandeau, and the result fills it
    // exactly.
    EXPECT_EQ(CouperMessage(std::wstring(1000, L'z')).size(), kLongueurMessageBandeau);
}

// Undoes Octets up to the first zero character: the last case gives "ab" and leaves the "c" after
// the zero unread. No bytes give an empty text.
TEST(Strategie, TexteLarge) {
    EXPECT_EQ(TexteLarge(""), L"");
    EXPECT_EQ(TexteLarge(Octets(L"\u00e9a")), L"\u00e9a");
    EXPECT_EQ(TexteLarge(std::string("a\0b\0\0\0c\0", 8)), L"ab");
}

}  // namespace
}  // namespace veldorin
