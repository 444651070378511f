#pragma once

#include <string>
#include <string_view>

namespace veldorin {

// The command of the Warn verb: the program's own path, quoted so that a
// "C:\Program.exe" can never stand in for a program kept under a folder with
// blanks, then %1 unquoted so the whole script path arrives as the command text.
std::string CommandeIntercepteur(std::string_view repertoire, std::string_view nomFichierExe);

}  // namespace veldorin
