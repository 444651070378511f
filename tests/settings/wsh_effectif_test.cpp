#include "settings/wsh_effectif.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace veldorin {
namespace {

using namespace std::string_literals;
using O = std::optional<ValeurRegistre>;
constexpr EtatWsh kOn = EtatWsh::Active;
constexpr EtatWsh kOff = EtatWsh::Desactive;

std::string Trace(const O& v) {
    if (!v) return "-";
    return std::to_string(static_cast<unsigned>(v->type)) + ":" + v->octets;
}

TEST(EtatWshPourVue, CeQueLHoteAppliqueALUtilisateur) {
    const ValeurRegistre binaire{TypeValeur::Binaire, "\0\0\0\0"s};
    struct Cas {
        O enabled, ignorer, utilisateur;
        EtatWsh etat;
        SourceWsh source;
        bool verrouiller;
    } const cas[] = {
        {{}, {}, {}, kOn, SourceWsh::Defaut, false},
        {ValeurTexte("0"), {}, {}, kOff, SourceWsh::Machine, true},
        // As hardening guides write it: off, where the text reading saw "activé".
        {ValeurDword(0), {}, {}, kOff, SourceWsh::Machine, true},
        {ValeurDword(1), {}, {}, kOn, SourceWsh::Machine, false},
        {ValeurTexte("1"), {}, {}, kOn, SourceWsh::Machine, false},
        {ValeurTexte("2"), {}, {}, kOn, SourceWsh::Machine, false},
        {ValeurDword(2), {}, {}, kOn, SourceWsh::Machine, false},
        {ValeurTexte(" 0"), {}, {}, kOff, SourceWsh::Machine, true},
        {ValeurTexte("non"), {}, {}, kOn, SourceWsh::Machine, false},
        {ValeurTexte(""), {}, {}, kOn, SourceWsh::Machine, false},
        {binaire, {}, {}, kOn, SourceWsh::Machine, false},
        // The user's own value undoes the machine's, unless told not to.
        {ValeurDword(0), {}, ValeurTexte("1"), kOn, SourceWsh::Utilisateur, true},
        {ValeurDword(0), ValeurTexte("0"), ValeurDword(1), kOn, SourceWsh::Utilisateur, true},
        {ValeurDword(0), ValeurDword(1), ValeurDword(1), kOff, SourceWsh::Machine, false},
        {ValeurTexte("0"), ValeurTexte("1"), ValeurTexte("1"), kOff, SourceWsh::Machine, false},
        {ValeurTexte("0"), ValeurTexte("1"), {}, kOff, SourceWsh::Machine, false},
        {ValeurTexte("1"), {}, ValeurDword(0), kOff, SourceWsh::Utilisateur, false},
        {ValeurTexte("1"), ValeurDword(1), ValeurDword(0), kOn, SourceWsh::Machine, false},
        {{}, {}, ValeurTexte("0"), kOff, SourceWsh::Utilisateur, false},
        {{}, ValeurDword(1), ValeurTexte("0"), kOn, SourceWsh::Defaut, false},
        // An unreadable user value still stands for the user: taken as on.
        {ValeurDword(0), {}, ValeurTexte("oui"), kOn, SourceWsh::Utilisateur, true},
        {ValeurDword(0), {}, binaire, kOn, SourceWsh::Utilisateur, true},
        // IgnoreUserSettings neither 0 nor 1: on if either reading has it on.
        {ValeurDword(0), ValeurDword(2), ValeurDword(1), kOn, SourceWsh::Utilisateur, true},
        {ValeurDword(0), binaire, ValeurDword(1), kOn, SourceWsh::Utilisateur, true},
        {ValeurDword(1), ValeurTexte("oui"), ValeurDword(0), kOn, SourceWsh::Machine, false},
        {ValeurDword(0), ValeurDword(2), ValeurDword(0), kOff, SourceWsh::Machine, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(Trace(c.enabled) + " " + Trace(c.ignorer) + " " + Trace(c.utilisateur));
        const EtatWshApplique e = EtatWshPourVue({c.enabled, c.ignorer}, c.utilisateur);
        EXPECT_EQ(e.etat, c.etat);
        EXPECT_EQ(e.source, c.source);
        EXPECT_EQ(AVerrouiller(e), c.verrouiller);
    }
}

TEST(EtatWshPourUtilisateur, DesactiveSeulementSiChaqueHoteLEst) {
    const VueWsh ouverte{ValeurTexte("0"), {}};
    const VueWsh fermee{ValeurDword(0), ValeurTexte("1")};
    const VueWsh active{{}, {}};
    struct Cas {
        std::vector<VueWsh> vues;
        O utilisateur;
        EtatWsh etat;
    } const cas[] = {
        {{}, {}, kOn},
        {{ouverte}, {}, kOff},
        {{ouverte, ouverte}, {}, kOff},
        {{ouverte, active}, {}, kOn},
        {{active, ouverte}, {}, kOn},
        {{ouverte, ouverte}, ValeurDword(1), kOn},
        // Locked in the 64-bit view only: the 32-bit host still obeys the user.
        {{fermee, ouverte}, ValeurDword(1), kOn},
        {{fermee, fermee}, ValeurDword(1), kOff},
        {{active, active}, ValeurDword(0), kOff},
    };
    for (size_t i = 0; i < std::size(cas); ++i) {
        const auto u = EtatWshPourUtilisateur(cas[i].vues, cas[i].utilisateur);
        EXPECT_EQ(u.etat, cas[i].etat) << i;
        ASSERT_EQ(u.vues.size(), cas[i].vues.size()) << i;
    }
    const auto u = EtatWshPourUtilisateur(std::vector<VueWsh>{fermee, ouverte}, ValeurDword(1));
    EXPECT_EQ(u.vues[0].etat, kOff);
    EXPECT_EQ(u.vues[1].etat, kOn);
    EXPECT_FALSE(AVerrouiller(u.vues[0]));
    EXPECT_TRUE(AVerrouiller(u.vues[1]));
}

TEST(CommandesIgnorerUtilisateur, UneParVue) {
    EXPECT_EQ(CommandesWsh(kCommandeIgnorerUtilisateur, false),
              std::vector<std::string>{"REG ADD \"HKLM\\Software\\Microsoft\\Windows Script "
                                       "Host\\Settings\" /v IgnoreUserSettings /d 1 /f"});
    EXPECT_EQ(CommandesWsh(kCommandeEcouterUtilisateur, true),
              (std::vector<std::string>{"REG DELETE \"HKLM\\Software\\Microsoft\\Windows Script "
                                        "Host\\Settings\" /v IgnoreUserSettings /f /reg:64",
                                        "REG DELETE \"HKLM\\Software\\Microsoft\\Windows Script "
                                        "Host\\Settings\" /v IgnoreUserSettings /f /reg:32"}));
}

}  // namespace
}  // namespace veldorin
