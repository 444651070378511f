// The Windows side of the start-up: the facts it decides from, and what it
// plays of the decision.
#pragma once

#include "interception/startup.h"

namespace veldorin {

// The facts as this system and this copy of the program give them.
FaitsDemarrage FaitsDuSysteme();

// The warning sound of a blocked script, played without waiting.
void JouerAlerte();

// Stops that sound, if it was played, and waits until it has let go.
void ArreterAlerte();

}  // namespace veldorin
