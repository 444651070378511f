// The hooks as the settings window changes them, with what goes with them:
// telling the user of a refusal, and forgetting the whitelist.
#pragma once

#include "system/hooks.h"

namespace veldorin {

// Installs the hooks of a first run. Refused: the user is told, and the
// whitelist this run created is deleted, so that the next start is a first
// run again. Ending the run is the caller's.
Reglage InstallerCrochets();

// Restores the types' own verbs and forgets the whitelist: the next start is
// a first run. A refusal is told as an installation's is.
Reglage RestaurerEtOublier();

}  // namespace veldorin
