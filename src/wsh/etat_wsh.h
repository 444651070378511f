// The script host switch as the host applies it to this user: each machine
// view's Enabled and IgnoreUserSettings, and the user's own Enabled.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "office/office_levels.h"
#include "system/valeur_registre.h"

namespace veldorin {

// Under HKEY_LOCAL_MACHINE.
inline constexpr std::string_view kCleWsh = "SOFTWARE\\Microsoft\\Windows Script Host\\Settings";
inline constexpr std::string_view kValeurWsh = "Enabled";

enum class EtatWsh { Active, Desactive };

// The switch's label for a state, and the reg line that puts the host in it.
struct AffichageWsh {
    EtatWsh etat;
    std::string_view texte;
    std::uint32_t encre;        // text colour of the label
    std::string_view commande;  // puts the host in this state
};

inline constexpr std::array<AffichageWsh, 2> AffichagesWsh{{
    {EtatWsh::Active, "WSH est activé", CouleurRgb(0, 128, 0),
     "REG ADD \"HKLM\\Software\\Microsoft\\Windows Script Host\\Settings\" /v Enabled /d 1 /f"},
    {EtatWsh::Desactive, "WSH est désactivé", CouleurRgb(192, 0, 0),
     "REG ADD \"HKLM\\Software\\Microsoft\\Windows Script Host\\Settings\" /v Enabled /d 0 /f"},
}};

const AffichageWsh& AffichageEtatWsh(EtatWsh etat);

// The reg lines for a state: one, or on a 64-bit system one per registry view.
std::vector<std::string> CommandesWsh(std::string_view commande, bool wow64);

// Under HKEY_LOCAL_MACHINE, in kCleWsh; the user's Enabled sits under the same
// path in HKEY_CURRENT_USER.
inline constexpr std::string_view kValeurIgnorerUtilisateur = "IgnoreUserSettings";

// One registry view of the machine's settings key (the 64-bit one, or the
// 32-bit one, on a 64-bit system; the only one otherwise).
struct VueWsh {
    std::optional<ValeurRegistre> enabled;
    std::optional<ValeurRegistre> ignorerUtilisateur;
};

enum class SourceWsh { Utilisateur, Machine, Defaut };

struct EtatWshApplique {
    EtatWsh etat = EtatWsh::Active;
    SourceWsh source = SourceWsh::Defaut;  // the value that decided
    bool machineDesactive = false;         // the machine's Enabled reads 0
    bool utilisateurIgnore = false;        // IgnoreUserSettings reads 1
};

// The host of that view: the user's Enabled when the machine honours it, else
// the machine's; only a value that reads 0 turns it off.
EtatWshApplique EtatWshPourVue(const VueWsh& vue,
                               const std::optional<ValeurRegistre>& enabledUtilisateur);

// The machine says off, yet the user's own value would be obeyed: what
// IgnoreUserSettings = 1 (administrator) puts right.
constexpr bool AVerrouiller(const EtatWshApplique& e) {
    return e.machineDesactive && !e.utilisateurIgnore;
}

struct EtatWshUtilisateur {
    std::vector<EtatWshApplique> vues;  // in the order given
    EtatWsh etat = EtatWsh::Active;     // off only when every host this user could run is off
};

EtatWshUtilisateur EtatWshPourUtilisateur(std::span<const VueWsh> vues,
                                          const std::optional<ValeurRegistre>& enabledUtilisateur);

// Written beside Enabled by the switch, as a text as Enabled is, so that the
// machine's "off" holds for every user; removed when the host is turned on.
// One line per view on a 64-bit system: see CommandesWsh.
inline constexpr std::string_view kCommandeIgnorerUtilisateur =
    "REG ADD \"HKLM\\Software\\Microsoft\\Windows Script Host\\Settings\" /v IgnoreUserSettings /d "
    "1 /f";
inline constexpr std::string_view kCommandeEcouterUtilisateur =
    "REG DELETE \"HKLM\\Software\\Microsoft\\Windows Script Host\\Settings\" /v IgnoreUserSettings "
    "/f";

// What a click on MODIFIER sets. On only when the host is off for this user
// and every view of the machine says off, as the switch leaves it; otherwise
// off, so that a machine switched off without the lock (an older version did)
// or a user who turned the host off for himself still gets the machine's
// switch. A user's own 0 may keep the label off after "on": it says so.
EtatWsh BasculeWsh(const EtatWshUtilisateur& e);

// The reg lines of that click: Enabled, then IgnoreUserSettings written (off)
// or removed (on), each once per view on a 64-bit system, as CommandesWsh.
std::vector<std::string> CommandesBasculeWsh(EtatWsh voulu, bool wow64);

// Every view of the machine holds what the click asked: off and locked, or on.
bool MachineTient(const EtatWshUtilisateur& e, EtatWsh voulu);

}  // namespace veldorin
