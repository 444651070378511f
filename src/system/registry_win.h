// Registry reads. Failures fold into an empty key, a count of 0 or an empty
// text, which callers take as absent.
#pragma once

#include <windows.h>

#include <string>

#include "system/win_handles_win.h"

namespace veldorin {

// Opened with full access on purpose: the open fails for a user who may not
// write the key, and callers rely on that.
// `vue` picks a registry view (KEY_WOW64_64KEY) on a 64-bit system.
Cle OuvrirCle(HKEY racine, const std::string& sousCle, REGSAM vue = 0);

// Opened for reading values only: what a user may do under the machine's keys
// without administrator rights.
Cle OuvrirCleLecture(HKEY racine, const std::string& sousCle, REGSAM vue = 0);

// Size in bytes of a REG_EXPAND_SZ value, else 0.
DWORD TailleCommande(HKEY cle, const std::string& nom);

// Size in bytes of a REG_SZ or REG_DWORD value, else 0.
DWORD TailleValeur(HKEY cle, const std::string& nom);

// The value's bytes read into `taille` bytes, as text up to the first zero.
std::string LireValeur(HKEY cle, const std::string& nom, DWORD taille);

// True when the value exists, whatever its type.
bool ValeurExiste(HKEY cle, const std::string& nom);

}  // namespace veldorin
