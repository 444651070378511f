// The registry as the protection resolver reads it: this machine's and this
// user's keys, opened for reading only, so that a user without rights reads
// them as well.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "system/protection.h"

namespace veldorin {

// HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE as they are, in this process's view.
LecteurRegistre LecteurDuSysteme();
// This program where it now is, and the command its hooks hold.
IdentiteProgramme CeProgramme();

// One value, type and bytes, read from the key opened for reading only in that
// registry view (KEY_WOW64_64KEY, ...); nothing when the key or value is absent
// or cannot be read.
std::optional<ValeurRegistre> LireValeurRegistre(HKEY racine, const std::string& cle,
                                                 const std::string& nom, REGSAM vue = 0);

}  // namespace veldorin
