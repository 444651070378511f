// The Windows side of the start-up: the facts it decides from, and what it
// plays of the decision.
#pragma once

#include <optional>
#include <string_view>

#include "interception/launch_command.h"
#include "interception/startup.h"

namespace veldorin {

// The facts as this system and this copy of the program give them.
FaitsDemarrage FaitsDuSysteme();

// The warning sound of a blocked script, played without waiting.
void JouerAlerte();

// The type's stored open command, read only (Shell\Open\Command under its key).
std::optional<CommandeOuverte> LireRegistre(std::string_view nomRegistre);

// Starts the script host of an allowed script. False when it could not start.
bool LancerScript(const Lancement& lancement);

}  // namespace veldorin
