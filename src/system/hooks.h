// The program as the default verb of the eight script types, and back.
#pragma once

#include <string>

namespace veldorin {

// Makes `verbe` ("Warn" to install, "Open" to restore) the default verb of every
// script type. Ends the program, after telling the user, when a key cannot be
// created, and when an installation cannot hook every type: the types it had
// hooked are then put back as they were.
void ReglerVerbes(const std::string& verbe);

// True when the user may create keys under HKEY_CLASSES_ROOT.
bool MushiMushi();

// Restores the verbs, forgets the whitelist (the next start is a first run) and
// ends the program.
[[noreturn]] void RestaurerEtOublier();

}  // namespace veldorin
