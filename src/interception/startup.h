// The run's entry into its own logic, once the banner exists (hidden).
#pragma once

#include <string>
#include <string_view>

#include "interception/decision.h"

namespace veldorin {

void Demarrage(std::string_view texteCommande);

enum class Issue { Bloque, NonLance };

// Blocks the script (sound and banner) or launches it, which ends the process;
// NonLance when it is listed but nothing could be started.
Issue ListeBlanche(const std::string& script);

// Starts the script through its type's open command and ends the program; returns
// only when nothing could be started.
void LireRegistre(const std::string& nomType, const std::string& script);

// The short form of an existing path, "" when the system has none.
std::string NomCourt(std::string_view chemin);
std::string NomLong(std::string_view chemin);
std::string Majuscules(std::string_view texte);
const OutilsChemin& OutilsSysteme();

}  // namespace veldorin
