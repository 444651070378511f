// The registry as the protection resolver reads it: this machine's and this
// user's keys, opened for reading only, so that a user without rights reads
// them as well.
#pragma once

#include "system/protection.h"

namespace veldorin {

// HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE as they are, in this process's view.
LecteurRegistre LecteurDuSysteme();

}  // namespace veldorin
