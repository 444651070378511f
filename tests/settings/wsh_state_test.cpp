#include "settings/wsh_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldorin {
namespace {

TEST(EtatWshDepuisTexte, ActifSaufAutreNombreQueUn) {
    struct Cas {
        const char* enabled;
        EtatWsh etat;
    } const cas[] = {
        {"", EtatWsh::Active},
        {"1", EtatWsh::Active},
        {"01", EtatWsh::Active},
        {" 1", EtatWsh::Active},
        {"abc", EtatWsh::Active},
        {"1 ", EtatWsh::Active},
        {"-1", EtatWsh::Active},
        {"\x01", EtatWsh::Active},
        {"0", EtatWsh::Desactive},
        {"2", EtatWsh::Desactive},
        {" 0", EtatWsh::Desactive},
        {"10", EtatWsh::Desactive},
        {"99999999999999999999", EtatWsh::Desactive},
    };
    for (const auto& c : cas) EXPECT_EQ(EtatWshDepuisTexte(c.enabled), c.etat) << c.enabled;
}

TEST(EtatWshDesVues, DesactiveSeulementSiToutesLeSont) {
    using V = std::vector<std::string>;
    struct Cas {
        V vues;
        EtatWsh etat;
    } const cas[] = {
        {V{}, EtatWsh::Active},
        {V{"0"}, EtatWsh::Desactive},
        {V{"1"}, EtatWsh::Active},
        {V{""}, EtatWsh::Active},
        {V{"0", "0"}, EtatWsh::Desactive},
        {V{"2", " 0"}, EtatWsh::Desactive},
        {V{"0", "1"}, EtatWsh::Active},
        {V{"1", "0"}, EtatWsh::Active},
        // A view that cannot be read (no key, no value) leaves its host on.
        {V{"0", ""}, EtatWsh::Active},
        {V{"", "0"}, EtatWsh::Active},
        {V{"0", "abc"}, EtatWsh::Active},
    };
    for (const auto& c : cas) {
        std::string trace;
        for (const auto& v : c.vues) trace += "[" + v + "]";
        EXPECT_EQ(EtatWshDesVues(c.vues), c.etat) << trace;
    }
}

TEST(AffichageEtatWsh, TexteEtEncre) {
    const AffichageWsh& active = AffichageEtatWsh(EtatWsh::Active);
    EXPECT_EQ(active.texte, "WSH est activé");
    EXPECT_EQ(active.encre, 0x00008000u);  // RGB(0,128,0)
    const AffichageWsh& desactive = AffichageEtatWsh(EtatWsh::Desactive);
    EXPECT_EQ(desactive.texte, "WSH est désactivé");
    EXPECT_EQ(desactive.encre, 0x000000C0u);  // RGB(192,0,0)
}

TEST(ClicWsh, SeulLeTexteActiveDesactive) {
    const std::string activer =
        "REG ADD \"HKLM\\Software\\Microsoft\\Windows Script Host\\Settings\" /v Enabled /d 1 /f";
    const std::string desactiver =
        "REG ADD \"HKLM\\Software\\Microsoft\\Windows Script Host\\Settings\" /v Enabled /d 0 /f";
    struct Cas {
        const char* label;
        EtatWsh etat;
    } const cas[] = {
        {"WSH est activé", EtatWsh::Desactive},
        {"WSH est désactivé", EtatWsh::Active},
        {"", EtatWsh::Active},
        {"WSH est activé ", EtatWsh::Active},
        {"wsh est activé", EtatWsh::Active},
        {"WSH est active", EtatWsh::Active},
    };
    for (const auto& c : cas) {
        const AffichageWsh& a = ClicWsh(c.label);
        EXPECT_EQ(a.etat, c.etat) << c.label;
        EXPECT_EQ(a.commande, c.etat == EtatWsh::Active ? activer : desactiver) << c.label;
        EXPECT_EQ(a.texte, AffichageEtatWsh(c.etat).texte) << c.label;
    }
}

TEST(ClicWsh, LaValeurEcriteSeRelitDansLEtatAffiche) {
    for (EtatWsh depart : {EtatWsh::Active, EtatWsh::Desactive}) {
        const AffichageWsh& a = ClicWsh(AffichageEtatWsh(depart).texte);
        EXPECT_NE(a.etat, depart);
        const std::string_view c = a.commande;
        const size_t d = c.rfind(" /d ");
        ASSERT_NE(d, std::string_view::npos) << c;
        ASSERT_TRUE(c.ends_with(" /f")) << c;
        EXPECT_EQ(EtatWshDepuisTexte(c.substr(d + 4, c.size() - d - 7)), a.etat) << c;
    }
}

TEST(CommandesWsh, DeuxVuesSurUnSysteme64Bits) {
    const std::string_view c = AffichageEtatWsh(EtatWsh::Desactive).commande;
    EXPECT_EQ(CommandesWsh(c, false), std::vector<std::string>{std::string(c)});
    EXPECT_EQ(CommandesWsh(c, true),
              (std::vector<std::string>{std::string(c) + " /reg:64", std::string(c) + " /reg:32"}));
}

}  // namespace
}  // namespace veldorin
