#include "wsh/etat_wsh.h"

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

TEST(CommandesBasculeWsh, EnabledPuisVerrouParVue) {
    const std::string cle =
        "REG ADD \"HKLM\\Software\\Microsoft\\Windows Script Host\\Settings\" /v ";
    const std::string suppression =
        "REG DELETE \"HKLM\\Software\\Microsoft\\Windows Script Host\\Settings\" /v ";
    using V = std::vector<std::string>;
    struct Cas {
        EtatWsh voulu;
        bool wow64;
        V lignes;
    } const cas[] = {
        {kOff, false, V{cle + "Enabled /d 0 /f", cle + "IgnoreUserSettings /d 1 /f"}},
        {kOn, false, V{cle + "Enabled /d 1 /f", suppression + "IgnoreUserSettings /f"}},
        {kOff, true,
         V{cle + "Enabled /d 0 /f /reg:64", cle + "Enabled /d 0 /f /reg:32",
           cle + "IgnoreUserSettings /d 1 /f /reg:64", cle + "IgnoreUserSettings /d 1 /f /reg:32"}},
        {kOn, true,
         V{cle + "Enabled /d 1 /f /reg:64", cle + "Enabled /d 1 /f /reg:32",
           suppression + "IgnoreUserSettings /f /reg:64",
           suppression + "IgnoreUserSettings /f /reg:32"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << (c.voulu == kOn ? "on" : "off") << " " << c.wow64);
        EXPECT_EQ(CommandesBasculeWsh(c.voulu, c.wow64), c.lignes);
    }
}

// The machine's views as reg leaves them after a command line: each line is
// read back as reg would carry it out, so the test follows what the lines do,
// not only how they read.
void Executer(const std::string& ligne, std::vector<VueWsh>& vues) {
    const bool suppression = ligne.starts_with("REG DELETE ");
    const size_t v = ligne.find(" /v ") + 4;
    const std::string nom = ligne.substr(v, ligne.find(' ', v) - v);
    std::vector<size_t> cibles;
    if (ligne.ends_with(" /reg:64")) {
        cibles = {0};
    } else if (ligne.ends_with(" /reg:32")) {
        cibles = {1};
    } else {
        for (size_t i = 0; i < vues.size(); ++i) cibles.push_back(i);
    }
    O valeur;
    if (!suppression) {
        const size_t d = ligne.find(" /d ") + 4;
        valeur = ValeurTexte(ligne.substr(d, ligne.find(' ', d) - d));
    }
    for (const size_t i : cibles) {
        ASSERT_LT(i, vues.size()) << ligne;
        (nom == "Enabled" ? vues[i].enabled : vues[i].ignorerUtilisateur) = valeur;
    }
}

// One click from each state the switch may meet, carried out as reg would:
// the label, read again, says what was asked, or (a user's own 0) stays off
// and a second click still reaches the machine.
TEST(BasculeWsh, UnClicDepuisChaqueEtat) {
    const VueWsh libre{{}, {}};
    const VueWsh eteinte{ValeurTexte("0"), {}};  // as the older version left it
    const VueWsh eteinteDword{ValeurDword(0), {}};
    const VueWsh verrouillee{ValeurTexte("0"), ValeurTexte("1")};
    const VueWsh allumee{ValeurDword(1), {}};
    using V = std::vector<VueWsh>;
    struct Cas {
        const char* nom;
        V vues;
        O utilisateur;
        EtatWsh avant, voulu, apres;
    } const cas[] = {
        {"rien", V{libre}, {}, kOn, kOff, kOff},
        {"éteinte", V{eteinte}, {}, kOff, kOn, kOn},
        {"éteinte dword", V{eteinteDword}, {}, kOff, kOn, kOn},
        {"verrouillée", V{verrouillee}, {}, kOff, kOn, kOn},
        {"éteinte, l'utilisateur à 1", V{eteinte}, ValeurDword(1), kOn, kOff, kOff},
        {"verrouillée, l'utilisateur à 1", V{verrouillee}, ValeurTexte("1"), kOff, kOn, kOn},
        // His own 0 keeps the host off for him whatever the machine says.
        {"allumée, l'utilisateur à 0", V{allumee}, ValeurTexte("0"), kOff, kOff, kOff},
        {"verrouillée, l'utilisateur à 0", V{verrouillee}, ValeurDword(0), kOff, kOn, kOff},
        {"deux vues, une éteinte", V{eteinte, libre}, {}, kOn, kOff, kOff},
        {"deux vues éteintes", V{eteinte, eteinteDword}, {}, kOff, kOn, kOn},
        {"deux vues, une verrouillée, l'utilisateur à 1", V{verrouillee, eteinte}, ValeurDword(1),
         kOn, kOff, kOff},
        {"deux vues verrouillées", V{verrouillee, verrouillee}, ValeurDword(1), kOff, kOn, kOn},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        V vues = c.vues;
        const auto avant = EtatWshPourUtilisateur(vues, c.utilisateur);
        EXPECT_EQ(avant.etat, c.avant);
        const EtatWsh voulu = BasculeWsh(avant);
        EXPECT_EQ(voulu, c.voulu);
        for (const auto& l : CommandesBasculeWsh(voulu, vues.size() == 2)) Executer(l, vues);
        const auto apres = EtatWshPourUtilisateur(vues, c.utilisateur);
        EXPECT_EQ(apres.etat, c.apres);
        EXPECT_TRUE(MachineTient(apres, voulu));
        // Off leaves nothing for the user's own value to undo.
        if (voulu == kOff) {
            for (const auto& v : apres.vues) EXPECT_FALSE(AVerrouiller(v));
        }
        // The second click goes back, at least on the machine.
        const EtatWsh retour = BasculeWsh(apres);
        EXPECT_NE(retour, voulu);
        for (const auto& l : CommandesBasculeWsh(retour, vues.size() == 2)) Executer(l, vues);
        EXPECT_TRUE(MachineTient(EtatWshPourUtilisateur(vues, c.utilisateur), retour));
    }
}

TEST(MachineTient, ChaqueVue) {
    const VueWsh verrouillee{ValeurDword(0), ValeurDword(1)};
    const VueWsh eteinte{ValeurDword(0), {}};
    const VueWsh allumee{ValeurTexte("1"), ValeurDword(1)};
    using V = std::vector<VueWsh>;
    struct Cas {
        V vues;
        bool eteinteTenue, allumeeTenue;
    } const cas[] = {
        {V{}, false, false},
        {V{verrouillee}, true, false},
        {V{eteinte}, false, false},
        {V{allumee}, false, true},
        {V{verrouillee, verrouillee}, true, false},
        {V{verrouillee, eteinte}, false, false},
        {V{verrouillee, allumee}, false, false},
        {V{allumee, VueWsh{}}, false, true},
    };
    for (size_t i = 0; i < std::size(cas); ++i) {
        // The user's own value has no say in what the machine holds.
        const auto e = EtatWshPourUtilisateur(cas[i].vues, ValeurDword(0));
        EXPECT_EQ(MachineTient(e, kOff), cas[i].eteinteTenue) << i;
        EXPECT_EQ(MachineTient(e, kOn), cas[i].allumeeTenue) << i;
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

TEST(CommandesWsh, DeuxVuesSurUnSysteme64Bits) {
    const std::string_view c = AffichageEtatWsh(EtatWsh::Desactive).commande;
    EXPECT_EQ(CommandesWsh(c, false), std::vector<std::string>{std::string(c)});
    EXPECT_EQ(CommandesWsh(c, true),
              (std::vector<std::string>{std::string(c) + " /reg:64", std::string(c) + " /reg:32"}));
}

}  // namespace
}  // namespace veldorin
