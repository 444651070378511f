// The protection as this user has it, gathered once: what a double-click on
// each script type runs, the script host as it applies to this user, Office's
// levels as Office obeys them; the rows the state window shows, the summary
// line, and what a repair does.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/utf8.h"
#include "office/office_policy.h"
#include "policy/policy.h"
#include "protection/protection.h"
#include "wsh/etat_wsh.h"

namespace veldorin {

struct ApplicationEtat {
    std::string nom;  // "Word"
    NiveauApplique niveau;
    std::optional<BlocageApplique> blocage;  // Office 2016 and later only
};

struct EtatProtection {
    std::array<EtatType, 8> types;  // in TypesScript order
    // The command Windows itself says it would run for the type (the shell's
    // association query); nothing when it cannot say.
    std::array<std::optional<std::string>, 8> commandesSysteme;
    // Each machine view of the script host's settings: the 64-bit then the
    // 32-bit one on a 64-bit system, the only one otherwise.
    std::vector<VueWsh> vuesWsh;
    bool wow64 = false;
    std::optional<ValeurRegistre> enabledUtilisateur;
    std::string numVersion;  // Office's, "" when there is none
    std::vector<ApplicationEtat> office;
};

// The words of each state.
std::string_view NomProtection(Protection p);
// Green for the two safe states, red for the others.
std::uint32_t CouleurProtection(Protection p);

// The same command, give or take blanks around it and letter case.
bool MemeCommande(std::string_view a, std::string_view b);
// The resolver and Windows disagree about what the type runs. `developpee` is
// the resolver's command with its variables expanded.
bool EnDesaccord(const std::optional<std::string>& systeme, std::string_view commande,
                 std::string_view developpee);

struct Resume {
    std::string texte;  // "Protection : 8 sur 8"
    std::uint32_t couleur;
};
int TypesProteges(const EtatProtection& e);
// In audit mode nothing is blocked, however many types are hooked: the
// summary says so instead of a count.
Resume ResumeProtection(const EtatProtection& e, bool audit = false);

// One row of the state window, in UTF-8: a name, a state in words and its
// colour, and what decides (keys, command, values), on up to two lines.
struct LigneEtat {
    std::string nom, etat, detail;
    std::uint32_t couleur;
};
// The eight types, the script host, then Office's applications when Office is
// there. `desaccords[i]`: the type's row also shows Windows's own command.
// Keys and commands come as the registry holds them, in the ANSI code page:
// `utf8` converts them.
using VersUtf8 = std::function<std::string(std::string_view)>;
std::vector<LigneEtat> LignesEtat(const EtatProtection& e, const std::array<bool, 8>& desaccords,
                                  const VersUtf8& utf8);

// The machine's policy, after the other rows: each setting in force with its
// value and "(stratégie)", then each value left out with why. At most
// `maximum` rows: the last one then says how many more there are.
using LargeVersUtf8 = std::function<std::string(std::wstring_view)>;
std::vector<LigneEtat> LignesStrategie(const Strategie& s, const LargeVersUtf8& utf8,
                                       std::size_t maximum);

// What Réparer does: the user's own keys that send a type to a program that
// runs it (one deletion each, in order, without repeats), then the machine's
// part (administrator): the hooks, and IgnoreUserSettings where the machine
// says off and the user's value would be obeyed.
struct PlanReparation {
    std::vector<Suppression> suppressions;
    bool crochets = false;
    bool verrouillerWsh = false;
    bool PartieMachine() const { return crochets || verrouillerWsh; }
};
PlanReparation PlanifierReparation(const EtatProtection& e);
// Something the current user may change; without rights the machine's part
// does not count.
bool Reparable(const PlanReparation& plan, bool droits);

// What a repair did, for the window's message line.
struct BilanReparation {
    int retirees = 0;         // the user's keys removed
    int nonRetirees = 0;      // could not be removed
    bool crochets = false;    // reinstalled
    bool wsh = false;         // IgnoreUserSettings written
    bool refusee = false;     // the machine's part was tried and refused
    bool sansDroits = false;  // the machine's part was needed, without rights
};
// In UTF-8: the journal records it as it is shown.
TexteUtf8 TexteBilan(const BilanReparation& b);
// Before any repair: what needs rights this run has not.
std::string TexteAvantReparation(const PlanReparation& plan, bool droits);

}  // namespace veldorin
