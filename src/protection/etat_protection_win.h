// The protection state read from this machine, for this user, and its repair.
#pragma once

#include <array>

#include "protection/etat_protection.h"

namespace veldorin {

// Everything the state needs, read once, for reading only: a user without
// rights sees it as well.
EtatProtection LireEtatProtection();
// The eight types only, without Windows's own answers: what the summary
// line needs.
EtatProtection LireEtatTypes();

// Where Windows's own answer differs from the resolver's command.
std::array<bool, 8> Desaccords(const EtatProtection& e);

// Carries out the plan: the user's own keys first, then, with rights only,
// the machine's hooks and IgnoreUserSettings in every view.
BilanReparation Reparer(const PlanReparation& plan, bool droits);

}  // namespace veldorin
