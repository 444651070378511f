// Building the script host command line of an allowed script from its type's
// stored open command.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veldorin {

// The stored command with whatever precedes its first backslash replaced by the
// Windows directory, cut before its first double quote and ended by one blank
// ("C:\WINDOWS\System32\WScript.exe  " for the usual command). Nothing when
// there is no backslash or no double quote past the first character.
std::optional<std::wstring> LigneDepuisCommande(std::wstring_view commande,
                                                std::wstring_view systemRoot);

// Used when the type holds no expandable command.
std::wstring LigneHoteFixe(std::wstring_view systemRoot);

struct Lancement {
    std::wstring application;  // full path of the program to start
    std::wstring ligne;        // its command line
};

// The host line followed by the quoted script path, with the program part
// quoted too and named explicitly, so that no search path is ever involved.
Lancement CommandeHote(std::wstring_view ligneHote, std::wstring_view script);

// The same launch with a program under SystemRoot\System32 taken from
// SystemRoot\Sysnative: what a 32-bit program must start on a 64-bit system
// to run the host the system itself would run. Unchanged otherwise.
Lancement VersSysnative(const Lancement& lancement, std::wstring_view systemRoot);

}  // namespace veldorin
