/*
 * Checks which registry value decides an Office setting when a machine policy, a user policy and
 * the user's own value may exist together, and how the result is shown. The first readable value
 * wins, in that order, and its source and key travel with it. A level set by a policy gets the
 * "(stratégie)" mark, and that mark is also what makes SuiteCommandeClic refuse the label. The
 * blocking of macros from the Internet follows the same order, then merges the applications into
 * one state, one label and one click.
 */
#include "office/office_policy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace veldorin {
namespace {

using namespace std::string_literals;
using O = std::optional<ValeurRegistre>;
using S = SourceOffice;

// As the labels read a level: the old scale's Level 0 reads "0", whatever
// else begins with a zero byte reads empty, other types read nothing.
TEST(TexteNiveau, ZeroDeLevelEtTypesLus) {
    // A DWORD is read as its bytes, low byte first, up to a zero: 0x04030201 gives 1, 2, 3, 4, and
    // 4 gives one byte. The exception for zero needs the exact name "Level". ValeurTexte("")
    // counts as zero there, while a Sz without a single byte reads empty.
    struct Cas {
        ValeurRegistre valeur;
        const char* nom;
        std::string texte;
    } const cas[] = {
        {ValeurDword(0), "Level", "0"},
        {ValeurDword(0), "level", ""},
        {ValeurDword(0), "VBAWarnings", ""},
        {ValeurDword(4), "VBAWarnings", "\x04"},
        {ValeurDword(0x04030201), "Level", "\x01\x02\x03\x04"},
        {ValeurTexte(""), "Level", "0"},
        {ValeurTexte(""), "VBAWarnings", ""},
        {ValeurTexte("3"), "Level", "3"},
        {{TypeValeur::Sz, "12"s}, "VBAWarnings", "12"},
        {{TypeValeur::Sz, ""s}, "Level", ""},
        {ValeurEtendue("1"), "VBAWarnings", ""},
        {{TypeValeur::Binaire, "\0\0\0\0"s}, "Level", ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TexteNiveau(c.valeur, c.nom), c.texte) << c.nom << " " << c.valeur.octets;
}

// The path names no hive, so the same one serves under HKLM and HKCU. The version is not checked:
// an empty one leaves a ".0" segment.
TEST(CleStrategieSecurite, SousPolicies) {
    EXPECT_EQ(CleStrategieSecurite("16", "Publisher"),
              "Software\\Policies\\Microsoft\\Office\\16.0\\Publisher\\Security");
    EXPECT_EQ(CleStrategieSecurite("", "Word"),
              "Software\\Policies\\Microsoft\\Office\\.0\\Word\\Security");
}

// The machine's policy over the user's policy over the user's own value.
TEST(NiveauOfficeApplique, StrategieAvantValeurDeLUtilisateur) {
    // These are the bytes of a DWORD 2, so the type alone makes the value unreadable. The s suffix
    // keeps the zero bytes, at which a plain literal would end.
    const ValeurRegistre binaire{TypeValeur::Binaire, "\x02\0\0\0"s};
    // The three values stand in order of rank, and cle is the winner's key with its hive, empty
    // when nothing won. The version picks the scale, so three missing values show "Word - ?" for
    // 16 but "Word - élevé" for 11.
    struct Cas {
        const char* version;
        O machine, strategie, utilisateur;
        S source;
        const char* texte;
        const char* cle;
    } const cas[] = {
        {"16", {}, {}, {}, S::Absente, "Word - ?", ""},
        {"16",
         {},
         {},
         ValeurDword(2),
         S::Utilisateur,
         "Word - élevé !",
         "HKCU\\SOFTWARE\\Microsoft\\Office\\16.0\\Word\\Security"},
        {"16",
         {},
         ValeurDword(4),
         ValeurDword(1),
         S::StrategieUtilisateur,
         "Word - très élevé ! (stratégie)",
         "HKCU\\Software\\Policies\\Microsoft\\Office\\16.0\\Word\\Security"},
        {"16", ValeurDword(3), ValeurDword(4), ValeurDword(1), S::StrategieMachine,
         "Word - moyen ! (stratégie)",
         "HKLM\\Software\\Policies\\Microsoft\\Office\\16.0\\Word\\Security"},
        {"16",
         ValeurDword(3),
         {},
         {},
         S::StrategieMachine,
         "Word - moyen ! (stratégie)",
         "HKLM\\Software\\Policies\\Microsoft\\Office\\16.0\\Word\\Security"},
        // A value of another type, or of no bytes, is passed over.
        {"16",
         binaire,
         ValeurDword(1),
         {},
         S::StrategieUtilisateur,
         "Word - très faible ! (stratégie)",
         "HKCU\\Software\\Policies\\Microsoft\\Office\\16.0\\Word\\Security"},
        {"16",
         ValeurRegistre{TypeValeur::Sz, ""},
         {},
         ValeurDword(4),
         S::Utilisateur,
         "Word - très élevé !",
         "HKCU\\SOFTWARE\\Microsoft\\Office\\16.0\\Word\\Security"},
        {"16",
         ValeurEtendue("2"),
         {},
         ValeurDword(4),
         S::Utilisateur,
         "Word - très élevé !",
         "HKCU\\SOFTWARE\\Microsoft\\Office\\16.0\\Word\\Security"},
        // Read as the labels read values: a policy of no known level still imposes.
        {"16",
         ValeurDword(0),
         {},
         ValeurDword(2),
         S::StrategieMachine,
         "Word - (stratégie)",
         "HKLM\\Software\\Policies\\Microsoft\\Office\\16.0\\Word\\Security"},
        {"16",
         {},
         ValeurDword(9),
         {},
         S::StrategieUtilisateur,
         "Word - (stratégie)",
         "HKCU\\Software\\Policies\\Microsoft\\Office\\16.0\\Word\\Security"},
        // The older scale: a Level of 0 is "très élevé".
        {"11",
         {},
         ValeurDword(0),
         ValeurDword(1),
         S::StrategieUtilisateur,
         "Word - très élevé (stratégie)",
         "HKCU\\Software\\Policies\\Microsoft\\Office\\11.0\\Word\\Security"},
        {"11", {}, {}, {}, S::Absente, "Word - élevé", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        const std::string_view nom = NomValeurSecurite(c.version);
        // An unreadable value gives way to the next rank: a machine REG_BINARY lets the user
        // policy of 1 through. A readable value of no known level does not: a machine policy of 0
        // beats the user's 2 and shows "Word - (stratégie)".
        const NiveauApplique n =
            NiveauOfficeApplique(c.version, "Word", nom, {c.machine, c.strategie, c.utilisateur});
        EXPECT_EQ(n.source, c.source);
        EXPECT_EQ(n.cle, c.cle);
        const auto a = AffichageNiveauApplique("Word", nom, n);
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->texte, c.texte);
    }
    // An unknown application gets no display even when a policy imposes a valid level.
    EXPECT_FALSE(AffichageNiveauApplique("Outlook", "VBAWarnings", {S::StrategieMachine, 2, ""})
                     .has_value());
}

// A click steps the user's own value; on an imposed level it runs nothing.
TEST(AffichageNiveauApplique, UnNiveauImposeNeSePassePas) {
    for (const char* nom : {"VBAWarnings", "Level"}) {
        for (int code : {1, 2, 3, 4, 5, 48}) {
            SCOPED_TRACE(std::string(nom) + " " + std::to_string(code));
            for (const auto& app : ApplicationsOffice) {
                const auto libre =
                    AffichageNiveauApplique(app.nom, nom, {S::Utilisateur, code, ""});
                const auto impose =
                    AffichageNiveauApplique(app.nom, nom, {S::StrategieMachine, code, ""});
                ASSERT_TRUE(libre && impose);
                const std::string sansNiveau = std::string(app.nom) + " - ";
                // A code without a wording displays the bare prefix, as 4 and 5 do under Level, so
                // comparing with it tells known levels without repeating the scales here.
                const bool connu = libre->texte != sansNiveau;
                // After a wording the mark brings its own blank, "Word - moyen ! (stratégie)". The
                // bare prefix already ends in one, hence a single blank in "Word - (stratégie)".
                EXPECT_EQ(impose->texte,
                          connu ? libre->texte + " (stratégie)" : sansNiveau + "(stratégie)");
                EXPECT_EQ(impose->fond, libre->fond);
                EXPECT_EQ(SuiteCommandeClic(app.nom, libre->texte).has_value(), connu);
                // A click matches the whole label, so the added mark is enough to stop it.
                // Removing the mark before the call would let an imposed level be stepped.
                EXPECT_FALSE(SuiteCommandeClic(app.nom, impose->texte).has_value());
            }
        }
    }
}

// The label's short form: the application and the mark on the level's colour,
// and a click on it still steps nothing; other levels as they were.
TEST(LibelleNiveauApplique, ApplicationEtMarqueSurLaCouleurDuNiveau) {
    for (const char* nom : {"VBAWarnings", "Level"}) {
        // 0 has no wording on either scale, so the short form is also checked on the black
        // background.
        for (int code : {0, 1, 2, 3, 4, 5, 48}) {
            SCOPED_TRACE(std::string(nom) + " " + std::to_string(code));
            for (const auto& app : ApplicationsOffice) {
                for (const S source : {S::StrategieMachine, S::StrategieUtilisateur}) {
                    const NiveauApplique n{source, code, ""};
                    const auto court = LibelleNiveauApplique(app.nom, nom, n);
                    const auto complet = AffichageNiveauApplique(app.nom, nom, n);
                    ASSERT_TRUE(court && complet);
                    // The wording is dropped, which leaves the colour as the label's sign of the
                    // level.
                    EXPECT_EQ(court->texte, std::string(app.nom) + " (stratégie)");
                    EXPECT_EQ(court->fond, complet->fond);
                    EXPECT_FALSE(SuiteCommandeClic(app.nom, court->texte).has_value());
                }
                // Without a policy the text stays the long one, because a shortened label could no
                // longer be stepped by a click.
                for (const S source : {S::Utilisateur, S::Absente}) {
                    const NiveauApplique n{source, code, ""};
                    const auto libre = LibelleNiveauApplique(app.nom, nom, n);
                    const auto attendu = AffichageNiveauApplique(app.nom, nom, n);
                    ASSERT_TRUE(libre && attendu);
                    EXPECT_EQ(libre->texte, attendu->texte);
                    EXPECT_EQ(libre->fond, attendu->fond);
                }
            }
        }
    }
    EXPECT_FALSE(LibelleNiveauApplique("Outlook", "VBAWarnings", {S::StrategieMachine, 2, ""}));
}

// Known from 16 on, including 17, which TexteVersionOffice does not name. "1a" is no number and
// counts as unknown; it is not cut down to its digits.
TEST(BlocageInternetConnu, Office2016EtApres) {
    EXPECT_TRUE(BlocageInternetConnu("16"));
    EXPECT_TRUE(BlocageInternetConnu("17"));
    EXPECT_FALSE(BlocageInternetConnu("15"));
    EXPECT_FALSE(BlocageInternetConnu("8"));
    EXPECT_FALSE(BlocageInternetConnu(""));
    EXPECT_FALSE(BlocageInternetConnu("1a"));
}

TEST(BlocageInternetApplique, DwordUnPourActif) {
    // 1 is active, while 0 and 2 are inactive. Inactive is still a decision: a machine policy of 0
    // wins over a user policy of 1. A text "1", which TexteNiveau would read, and a DWORD of three
    // bytes are passed over.
    struct Cas {
        O machine, strategie, utilisateur;
        EtatBlocage etat;
        S source;
    } const cas[] = {
        {{}, {}, {}, EtatBlocage::NonDefini, S::Absente},
        {{}, {}, ValeurDword(1), EtatBlocage::Actif, S::Utilisateur},
        {{}, {}, ValeurDword(0), EtatBlocage::Inactif, S::Utilisateur},
        {{}, {}, ValeurDword(2), EtatBlocage::Inactif, S::Utilisateur},
        {{}, ValeurDword(1), ValeurDword(0), EtatBlocage::Actif, S::StrategieUtilisateur},
        {{}, ValeurDword(0), ValeurDword(1), EtatBlocage::Inactif, S::StrategieUtilisateur},
        {ValeurDword(0), ValeurDword(1), {}, EtatBlocage::Inactif, S::StrategieMachine},
        {ValeurDword(1), {}, ValeurDword(0), EtatBlocage::Actif, S::StrategieMachine},
        // Only a DWORD counts.
        {ValeurTexte("1"), {}, ValeurDword(0), EtatBlocage::Inactif, S::Utilisateur},
        {ValeurRegistre{TypeValeur::Dword, "\x01\0\0"s},
         {},
         {},
         EtatBlocage::NonDefini,
         S::Absente},
        {{},
         ValeurRegistre{TypeValeur::Binaire, "\x01\0\0\0"s},
         ValeurDword(1),
         EtatBlocage::Actif,
         S::Utilisateur},
    };
    for (size_t i = 0; i < std::size(cas); ++i) {
        const auto b = BlocageInternetApplique(
            "16", "Excel", {cas[i].machine, cas[i].strategie, cas[i].utilisateur});
        EXPECT_EQ(b.etat, cas[i].etat) << i;
        EXPECT_EQ(b.source, cas[i].source) << i;
        // An empty key and the source Absente go together, so either one tells that nothing was
        // found.
        EXPECT_EQ(b.cle.empty(), cas[i].source == S::Absente) << i;
    }
    EXPECT_EQ(BlocageInternetApplique("16", "Excel", {{}, ValeurDword(1), {}}).cle,
              "HKCU\\Software\\Policies\\Microsoft\\Office\\16.0\\Excel\\Security");
}

TEST(BlocageDesApplications, CinqEnsemble) {
    const BlocageApplique actif{EtatBlocage::Actif, S::Utilisateur, "x"};
    const BlocageApplique impose{EtatBlocage::Actif, S::StrategieMachine, "x"};
    const BlocageApplique inactif{EtatBlocage::Inactif, S::Utilisateur, "x"};
    // With its default members this application is neither active nor inactive: it prevents
    // tousActifs without setting unInactif.
    const BlocageApplique absent{};
    using V = std::vector<BlocageApplique>;
    // An empty list must not count as all active, although a plain "all of" test over nothing
    // would be true. It shows "?" like five undefined applications.
    struct Cas {
        V blocages;
        bool tousActifs, unImpose, unInactif;
        const char* texte;
        std::uint32_t fond;
        std::optional<bool> clic;
    } const cas[] = {
        {V{}, false, false, false, "Macros d'Internet : ?", CouleurRgb(64, 128, 128), true},
        {V(5, actif), true, false, false, "Macros d'Internet : bloquées", CouleurRgb(0, 128, 0),
         false},
        {V{actif, actif, impose, actif, actif}, true, true, false,
         "Macros d'Internet : bloquées (stratégie)", CouleurRgb(0, 128, 0), std::nullopt},
        {V{actif, actif, actif, actif, absent}, false, false, false, "Macros d'Internet : ?",
         CouleurRgb(64, 128, 128), true},
        {V(5, absent), false, false, false, "Macros d'Internet : ?", CouleurRgb(64, 128, 128),
         true},
        {V{actif, inactif, actif, absent, actif}, false, false, true,
         "Macros d'Internet : autorisées", CouleurRgb(224, 34, 0), true},
        {V{inactif, inactif, inactif, inactif, impose}, false, true, true,
         "Macros d'Internet : autorisées (stratégie)", CouleurRgb(224, 34, 0), std::nullopt},
    };
    for (size_t i = 0; i < std::size(cas); ++i) {
        SCOPED_TRACE(i);
        // One inactive application outweighs active and undefined ones and shows "autorisées" on
        // red. Four active and one undefined show "?", since nothing says that the fifth blocks.
        const auto e = BlocageDesApplications(cas[i].blocages);
        EXPECT_EQ(e.tousActifs, cas[i].tousActifs);
        EXPECT_EQ(e.unImpose, cas[i].unImpose);
        EXPECT_EQ(e.unInactif, cas[i].unInactif);
        // clic is true until blocking is on everywhere, then false. One imposed application is
        // enough to empty it, even when the other four are the user's own.
        const AffichageBlocage a = AffichageBlocageInternet(e);
        EXPECT_EQ(a.texte, cas[i].texte);
        EXPECT_EQ(a.fond, cas[i].fond);
        EXPECT_EQ(a.clic, cas[i].clic);
    }
}

// The command writes the user's own key, not the Policies branch, so a policy still outranks it
// when read back. false writes a 0, which reads as Inactif; it does not bring back NonDefini.
TEST(CommandeBlocageInternet, ValeurDeLUtilisateur) {
    EXPECT_EQ(CommandeBlocageInternet("16", "Excel", true),
              "REG ADD HKCU\\SOFTWARE\\Microsoft\\Office\\16.0\\Excel\\Security /v "
              "blockcontentexecutionfrominternet "
              "/t REG_DWORD /d 1 /f");
    EXPECT_EQ(CommandeBlocageInternet("16", "Publisher", false),
              "REG ADD HKCU\\SOFTWARE\\Microsoft\\Office\\16.0\\Publisher\\Security /v "
              "blockcontentexecutionfrominternet "
              "/t REG_DWORD /d 0 /f");
}

}  // namespace
}  // namespace veldorin
