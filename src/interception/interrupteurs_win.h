// The switches played on this system: no window, one line on the console that
// started the program when there is one, and an exit code.
#pragma once

#include "interception/interrupteurs.h"

namespace veldorin {

// Does what the switch asks and gives the exit code to end with.
unsigned JouerInterrupteur(const CommandeInterrupteur& commande);

}  // namespace veldorin
