// What an allowed script's launch takes from the system, and the launch.
#pragma once

#include <optional>
#include <string_view>

#include "interception/launch_command.h"
#include "interception/startup.h"

namespace veldorin {

// The type's stored open command, read only (Shell\Open\Command under its key).
std::optional<CommandeOuverte> LireRegistre(std::string_view nomRegistre);

// Starts the script host of an allowed script. False when it could not start.
bool LancerScript(const Lancement& lancement);

}  // namespace veldorin
