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
// `racine` Fusion writes through HKEY_CLASSES_ROOT, as an installation does;
// Machine under HKEY_LOCAL_MACHINE\Software\Classes itself, so that a type the
// user also has keys for gets the machine's hooks back, not the user's.
enum class RacineCrochets { Fusion, Machine };
Reglage ReglerVerbes(const std::string& verbe, RacineCrochets racine = RacineCrochets::Fusion);

// The Warn verb's command for this program where it now is.
std::string CommandeDuProgramme();

// True when the user may create keys under HKEY_CLASSES_ROOT.
bool MushiMushi();

}  // namespace veldorin
