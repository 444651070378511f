// The program as the default verb of the eight script types, and back.
#pragma once

#include <string>

namespace veldorin {

enum class Reglage { Fait, Refuse };

// Makes `verbe` ("Warn" to install, "Open" to restore) the default verb of every
// script type. Refuse when a key cannot be created, and when an installation
// cannot hook every type: the types it had hooked are then put back as they
// were before it returns. Telling the user, and what the run does next, is
// the caller's.
// Installing keeps each type's earlier default verb beside the hook; restoring
// puts it back (Open where none was kept).
// `racine` Machine writes under HKEY_LOCAL_MACHINE\Software\Classes itself, so
// that a type the installing account also has keys for gets the machine's
// hooks, not that account's; Fusion goes through HKEY_CLASSES_ROOT.
enum class RacineCrochets { Fusion, Machine };
Reglage ReglerVerbes(const std::string& verbe, RacineCrochets racine = RacineCrochets::Machine);

// The Warn verb's command for this program where it now is.
std::string CommandeDuProgramme();

// True when the user may create keys under HKEY_CLASSES_ROOT.
bool MushiMushi();

}  // namespace veldorin
