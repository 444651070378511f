// Path rules of the script picker.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "system/chemins.h"

namespace veldorin {

// "*.js;*.jse;..." from the script types, in their order.
std::string FiltreScripts();

// True when the name matches one of the ';'-separated patterns ('*' and '?'),
// case-blind.
bool CorrespondAuFiltre(std::string_view nom, std::string_view filtre);

// The paths are in the ANSI code page: a backslash is one only where a
// character begins, never as the second byte of a double-byte one.

// Where the path's last backslash is, npos without one.
size_t DernierSeparateur(std::string_view chemin, const OctetsDeTete& octets = {});
// The folder of a path, its trailing backslash kept; "" without a backslash.
std::string DossierDe(std::string_view chemin, const OctetsDeTete& octets = {});
// The first two characters: the drive.
std::string LecteurDe(std::string_view chemin);
// folder + file with exactly one backslash between them.
std::string Joindre(std::string_view dossier, std::string_view fichier,
                    const OctetsDeTete& octets = {});
// The chain of folders from the drive down to `dossier` (which ends with a
// backslash): "C:\", "C:\a\", "C:\a\b\".
std::vector<std::string> ChaineDeDossiers(std::string_view dossier,
                                          const OctetsDeTete& octets = {});

}  // namespace veldorin
