// The Windows Script Host switch of the settings window.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/office_levels.h"

namespace veldorin {

// Under HKEY_LOCAL_MACHINE.
inline constexpr std::string_view kCleWsh = "SOFTWARE\\Microsoft\\Windows Script Host\\Settings";
inline constexpr std::string_view kValeurWsh = "Enabled";

enum class EtatWsh { Active, Desactive };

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

// The host runs unless Enabled holds a number other than 1 (read as LireNombre
// does): an empty or unreadable value leaves it on.
EtatWsh EtatWshDepuisTexte(std::string_view enabled);

// The host as the Enabled value of each registry view gives it (one view, or
// the 64-bit and the 32-bit ones on a 64-bit system, each with its own host):
// off only when every view says off.
EtatWsh EtatWshDesVues(std::span<const std::string> enabled);

const AffichageWsh& AffichageEtatWsh(EtatWsh etat);

// A click: anything but exactly the enabled text switches the host on,
// the enabled text switches it off. Gives the command to run and what to show.
const AffichageWsh& ClicWsh(std::string_view texteLabel);

// The reg lines for a state: one, or on a 64-bit system one per registry view.
std::vector<std::string> CommandesWsh(std::string_view commande, bool wow64);

}  // namespace veldorin
