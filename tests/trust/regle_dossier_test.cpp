/*
 * Checks the steps that decide whether a rule naming a folder covers a script, through tables of
 * inputs and expected results. DossierDeRegle takes the folder out of the rule's text,
 * NormaliserChemin brings a path to one spelling or refuses it, and ChaineSousRegle compares two
 * normalised paths and lists the folders between them. The comparison takes its upper-casing as a
 * parameter, so the tests pass their own. Order matters: both paths must be normalised before they
 * are compared, and unnormalised ones are expected to cover nothing.
 */
#include "trust/regle_dossier.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace veldorin {
namespace {

// The system's upper case for the letters these cases use.
std::wstring Maj(std::wstring_view s) {
    std::wstring r(s);
    for (wchar_t& c : r) {
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
        // Needed by the "Été" case: the rule's "Été" and the script's "éTÉ" both become "ÉTÉ". The
        // a-z range above leaves accented letters alone.
        if (c == L'é') c = L'É';
    }
    return r;
}

TEST(DossierDeRegle, UnCheminQuiFinitParAntislashEtoile) {
    struct Cas {
        const wchar_t* entree;
        std::optional<std::wstring> dossier;
    } const cas[] = {
        {L"C:\\Outils\\Scripts\\*", L"C:\\Outils\\Scripts\\"},
        {L"\\\\serveur\\NETLOGON\\*", L"\\\\serveur\\NETLOGON\\"},
        {L"C:\\*", L"C:\\"},
        {L"C:/Outils/*", L"C:/Outils/"},
        {L"C:\\Outils\\Scripts", std::nullopt},
        {L"C:\\Outils\\Scripts\\", std::nullopt},
        {L"C:\\Outils\\*.vbs", std::nullopt},
        {L"C:\\Outils*", std::nullopt},
        {L"C:\\Out*ils\\*", std::nullopt},
        {L"C:\\Outils\\?\\*", std::nullopt},
        {L"C:\\Outils\\* ", std::nullopt},
        {L"*", std::nullopt},
        {L"", std::nullopt},
    };
    for (const Cas& c : cas) EXPECT_EQ(DossierDeRegle(c.entree), c.dossier) << c.entree;
}

// Trailing periods depend on the place: a middle component loses one ("A.." becomes "A."), while
// the last loses the whole run of periods and spaces ("x.vbs. . " becomes "x.vbs"). A middle "A "
// keeps its space. ".." stops at the root, which is the drive or the whole \\server\share.
// Relative, drive-relative, device and stream paths give nullopt.
TEST(NormaliserChemin, CommeLeSystemeAvantDOuvrir) {
    struct Cas {
        const wchar_t* chemin;
        std::optional<std::wstring> normal;
    } const cas[] = {
        {L"C:\\A\\B\\x.vbs", L"C:\\A\\B\\x.vbs"},
        {L"C:/A//B\\\\x.vbs", L"C:\\A\\B\\x.vbs"},
        {L"C:\\A\\..\\B\\x.vbs", L"C:\\B\\x.vbs"},
        {L"C:\\A\\.\\x.vbs", L"C:\\A\\x.vbs"},
        {L"C:\\..\\..\\x.vbs", L"C:\\x.vbs"},
        {L"C:\\A\\x.vbs. . ", L"C:\\A\\x.vbs"},
        {L"C:\\A.\\x.vbs", L"C:\\A\\x.vbs"},
        {L"C:\\A..\\x.vbs", L"C:\\A.\\x.vbs"},
        {L"C:\\A \\x.vbs", L"C:\\A \\x.vbs"},
        {L"C:\\A\\", L"C:\\A\\"},
        {L"C:\\A\\..", L"C:\\"},
        {L"C:\\", L"C:\\"},
        {L"\\\\serveur\\NETLOGON\\x.vbs", L"\\\\serveur\\NETLOGON\\x.vbs"},
        {L"\\\\serveur\\NETLOGON\\..\\..\\x.vbs", L"\\\\serveur\\NETLOGON\\x.vbs"},
        {L"//serveur/NETLOGON", L"\\\\serveur\\NETLOGON"},
        {L"\\\\serveur", std::nullopt},
        {L"\\\\\\serveur\\NETLOGON", std::nullopt},
        {L"\\\\?\\C:\\A\\x.vbs", std::nullopt},
        {L"\\\\.\\C:\\A\\x.vbs", std::nullopt},
        {L"\\\\..\\C$\\x.vbs", std::nullopt},
        {L"C:A\\x.vbs", std::nullopt},
        {L"C:", std::nullopt},
        {L"\\A\\x.vbs", std::nullopt},
        {L"A\\x.vbs", std::nullopt},
        {L"C:\\A\\x.vbs:flux", std::nullopt},
        {L"C:\\A\\x\x01.vbs", std::nullopt},
        {L"C:\\A|B\\x.vbs", std::nullopt},
        {L"C:\\A\\...\\x.vbs", std::nullopt},
        {L"", std::nullopt},
    };
    for (const Cas& c : cas) {
        // Optionals are compared whole, so an empty string returned for a refused path would fail
        // here.
        EXPECT_EQ(NormaliserChemin(c.chemin), c.normal) << c.chemin;
    }
    // Not twice: "A.." loses one period each time, as it does in the system.
    EXPECT_EQ(NormaliserChemin(L"C:\\A.\\x.vbs"), L"C:\\A\\x.vbs");
}

// A match must end on a component boundary, so "C:\A\" does not cover "C:\AB\x.vbs", and a path
// that is the folder itself or ends in a backslash is no script.
TEST(ChaineSousRegle, LeDossierEtSesSousDossiersSansCasse) {
    struct Cas {
        const wchar_t* dossier;
        const wchar_t* script;
        bool couvert;
    } const cas[] = {
        {L"C:\\A\\", L"C:\\A\\B\\x.vbs", true},
        {L"C:\\A", L"C:\\A\\x.vbs", true},
        {L"c:\\a\\", L"C:\\A\\B\\X.VBS", true},
        {L"C:\\Été\\", L"C:\\éTÉ\\x.vbs", true},
        {L"C:\\A\\", L"C:\\AB\\x.vbs", false},
        {L"C:\\AB\\", L"C:\\A\\x.vbs", false},
        {L"C:\\A\\", L"C:\\A", false},
        {L"C:\\A\\", L"C:\\A\\", false},
        {L"C:\\A\\", L"C:\\A\\B\\", false},
        {L"C:\\A\\", L"C:\\A\\..\\B\\x.vbs", false},
        {L"C:\\A\\", L"C:\\B\\..\\A\\x.vbs", true},
        {L"C:\\A\\B\\..\\", L"C:\\A\\x.vbs", true},
        {L"C:\\A.\\", L"C:\\A\\x.vbs", true},
        {L"C:\\A \\", L"C:\\A\\x.vbs", false},
        {L"C:\\A\\", L"C:\\A\\x.vbs . .", true},
        {L"C:\\A\\", L"D:\\A\\x.vbs", false},
        {L"C:\\", L"C:\\x.vbs", true},
        {L"\\\\serveur\\NETLOGON\\", L"\\\\SERVEUR\\netlogon\\Logon\\x.vbs", true},
        {L"\\\\serveur\\NETLOGON\\", L"\\\\serveur\\NETLOGON2\\x.vbs", false},
        {L"\\\\serveur\\NETLOGON\\", L"\\\\serveur2\\NETLOGON\\x.vbs", false},
        {L"\\\\serveur\\NETLOGON\\", L"\\\\serveur\\NETLOGON\\..\\x.vbs", true},
        {L"\\\\serveur\\NETLOGON\\", L"C:\\serveur\\NETLOGON\\x.vbs", false},
        {L"C:\\A\\", L"C:\\A\\x.vbs:flux", false},
        {L"C:\\A\\", L"\\\\?\\C:\\A\\x.vbs", false},
        {L"A\\", L"A\\x.vbs", false},
    };
    for (const Cas& c : cas) {
        const auto d = NormaliserChemin(c.dossier), s = NormaliserChemin(c.script);
        // The && keeps an empty optional from being dereferenced, and makes a path that cannot be
        // normalised count as not covered.
        EXPECT_EQ(d && s && ChaineSousRegle(*d, *s, Maj).has_value(), c.couvert)
            << c.dossier << " / " << c.script;
    }
    // Paths not normalised cover nothing: normalising them here a second time
    // could name another folder than the one the system opens.
    for (const wchar_t* script : {L"C:\\A\\..\\A\\x.vbs", L"C:\\A\\.\\x.vbs", L"C:/A/x.vbs",
                                  L"C:\\A\\\\x.vbs", L"C:\\A\\x.vbs.", L"C:\\A.\\x.vbs"})
        EXPECT_FALSE(ChaineSousRegle(L"C:\\A\\", script, Maj)) << script;
    EXPECT_FALSE(ChaineSousRegle(L"C:\\A\\.", L"C:\\A\\x.vbs", Maj));
    // Shows that the missing final backslash is accepted, so the refusal just above comes from the
    // "." component.
    EXPECT_TRUE(ChaineSousRegle(L"C:\\A", L"C:\\A\\x.vbs", Maj));
}

// The folders to check are spelt as in the script's path, from the rule's
// folder down to the script's own.
TEST(ChaineSousRegle, LesDossiersACheckerDansLOrdre) {
    // The rule is in lower case and the script is not, so the expected spelling can only come from
    // the script's path.
    const auto chaine =
        ChaineSousRegle(L"c:\\outils\\scripts\\", L"C:\\Outils\\Scripts\\Logon\\Lundi\\a.vbs", Maj);
    // ASSERT rather than EXPECT: the lines below dereference the result.
    ASSERT_TRUE(chaine);
    EXPECT_EQ(chaine->dossiers,
              (std::vector<std::wstring>{L"C:\\Outils\\Scripts", L"C:\\Outils\\Scripts\\Logon",
                                         L"C:\\Outils\\Scripts\\Logon\\Lundi"}));
    EXPECT_EQ(chaine->script, L"C:\\Outils\\Scripts\\Logon\\Lundi\\a.vbs");

    const auto racine = ChaineSousRegle(L"C:\\", L"C:\\a.vbs", Maj);
    ASSERT_TRUE(racine);
    // A drive root keeps its backslash, unlike the other folders, since "C:" alone means the
    // current directory on that drive.
    EXPECT_EQ(racine->dossiers, std::vector<std::wstring>{L"C:\\"});
    EXPECT_EQ(racine->script, L"C:\\a.vbs");

    const auto partage =
        ChaineSousRegle(L"\\\\serveur\\NETLOGON\\", L"\\\\serveur\\NETLOGON\\a.vbs", Maj);
    ASSERT_TRUE(partage);
    // The share is the topmost folder listed: "\\serveur" alone is not a folder to check.
    EXPECT_EQ(partage->dossiers, std::vector<std::wstring>{L"\\\\serveur\\NETLOGON"});
}

}  // namespace
}  // namespace veldorin
