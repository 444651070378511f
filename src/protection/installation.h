// The installation and the removal of the protection, one routine each for
// whatever starts them (the first run, the switches and so the package, the
// settings window), and what the window adds: telling the user of a refusal,
// and forgetting the whitelist.
#pragma once

#include "system/hooks.h"

namespace veldorin {

// The machine's hooks under HKEY_LOCAL_MACHINE\Software\Classes, then the
// event source and the journal's folder, then event 2000. Refused: nothing
// is registered nor recorded.
Reglage InstallerProtection();
// The types' earlier verbs back, event 2001, then the event source removed.
// Refused: nothing else is done.
Reglage RetirerProtection();

// Installs the hooks of a first run. Refused: the user is told, and the
// whitelist this run created is deleted, so that the next start is a first
// run again. Ending the run is the caller's.
Reglage InstallerCrochets();

// Restores the types' own verbs and forgets the whitelist: the next start is
// a first run. A refusal is told as an installation's is.
Reglage RestaurerEtOublier();

}  // namespace veldorin
