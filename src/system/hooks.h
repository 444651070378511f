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
Reglage ReglerVerbes(const std::string& verbe);

// True when the user may create keys under HKEY_CLASSES_ROOT.
bool MushiMushi();

}  // namespace veldorin
