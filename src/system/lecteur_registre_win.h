// The registry as the protection resolver reads it: this machine's and this
// user's keys, opened for reading only, so that a user without rights reads
// them as well.
#pragma once

#include "system/protection.h"

namespace veldorin {

// HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE as they are, in this process's view.
LecteurRegistre LecteurDuSysteme();
// This program where it now is, and the command its hooks hold.
IdentiteProgramme CeProgramme();

}  // namespace veldorin
