// The machine's policy as this process reads it: HKLM only, in the 64-bit
// view, opened for reading.
#pragma once

#include "policy/policy.h"

namespace veldorin {

// Read once per run, at the first call; every later call hands back the same
// settings. Without the key, that first call costs one failed open.
const Strategie& StrategieMachine();

// Read now, whatever was read before.
Strategie LireStrategieMachine();

}  // namespace veldorin
