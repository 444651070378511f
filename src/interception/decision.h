// Whether a script is named by a whitelist entry: both paths reduced to their
// upper-cased short form must be equal. The system's path functions come in as
// plain functions so the rule can be checked away from Windows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "system/chemins.h"

namespace veldorin {

// Every entry is compared; the short form of an entry is only asked for when its
// last component could spell the script's long or short file name.
bool EstListe(const std::vector<std::string>& entrees, std::string_view script,
              const OutilsChemin& outils);

// False for an entry that can name no file, whose short form is then never
// asked for: empty, or holding a control character or a '|' (a second byte of
// a double-byte character is no '|').
bool EntreeValide(std::string_view entree, const OctetsDeTete& octetsDeTete);

// Last path component, with the trailing dots and blanks the system ignores removed.
// A double-byte character is one character: its second byte is never a separator.
std::string_view NomFinal(std::string_view chemin, const OctetsDeTete& octetsDeTete = {});

}  // namespace veldorin
