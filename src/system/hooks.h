// The program as the default verb of the eight script types, and back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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
// `ouvrir` (an installation only): the types' Open and Open2 commands are
// pointed at the program too, each earlier command kept beside the hook
// (kVerbesOuvrir); a verb the type does not have is left absent. Restoring
// always puts back what was kept, byte for byte, where the hook still is.
Reglage ReglerVerbes(const std::string& verbe, RacineCrochets racine = RacineCrochets::Machine,
                     bool ouvrir = false);

// For each script type, in TypesScript's order: whether its Open or Open2
// command (as the shell finds them) still runs the script itself, not
// through this program, for a program asking for "open" by name.
std::vector<bool> OuvrirSansControle();

// Whether a command's text is this program's hook (whatever the case).
bool EstCrochetDuProgramme(std::wstring_view commande);

// The Warn verb's command for this program where it now is.
std::string CommandeDuProgramme();

// True when the user may create keys under HKEY_CLASSES_ROOT.
bool MushiMushi();

}  // namespace veldorin
