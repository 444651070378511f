// Path rules of the script picker.
#pragma once

#include <string>
#include <string_view>

namespace veldorin {

// "*.js;*.jse;..." from the script types, in their order.
std::string FiltreScripts();

// True when the name matches one of the ';'-separated patterns ('*' and '?'),
// case-blind.
bool CorrespondAuFiltre(std::string_view nom, std::string_view filtre);

// The folder of a path, its trailing backslash kept; "" without a backslash.
std::string DossierDe(std::string_view chemin);
// The first two characters: the drive.
std::string LecteurDe(std::string_view chemin);
// folder + file with exactly one backslash between them.
std::string Joindre(std::string_view dossier, std::string_view fichier);

}  // namespace veldorin
