// The machine's policy as this process reads it: HKLM only, in the 64-bit
// view, opened for reading.
#pragma once

#include "policy/policy.h"

namespace veldorin {

// Read once per run, at the first call; every later call hands back the same
// settings. Without the key, that first call costs one failed open.
const Strategie& StrategieMachine();

// Read now, whatever was read before.
Strategie LireStrategieMachine();

// What a launch asks, each read once per run at its first call: the settings
// with ListeBlanche left unread, and that list's entries in full (none
// without the key, which costs no further open).
const Strategie& ReglagesStrategieMachine();
const std::vector<std::wstring>& ListeStrategieMachine();

// The entries of the ListeBlanche values of these names (a name the key
// lacks gives nothing): one open and one question a name, against one
// question a value for the whole list.
std::vector<std::wstring> EntreesNommeesStrategie(const std::vector<std::wstring>& noms);

}  // namespace veldorin
