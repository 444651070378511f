// One registry value as it is, opened for reading only, so that a user without
// rights reads it as well.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "system/valeur_registre.h"

namespace veldorin {

// One value, type and bytes, read from the key opened for reading only in that
// registry view (KEY_WOW64_64KEY, ...); nothing when the key or value is absent
// or cannot be read.
std::optional<ValeurRegistre> LireValeurRegistre(HKEY racine, const std::string& cle,
                                                 const std::string& nom, REGSAM vue = 0);

}  // namespace veldorin
