// Whether a script is named by a whitelist entry: both paths reduced to their
// upper-cased short form must be equal. The system's path functions come in as
// plain functions so the rule can be checked away from Windows.
#pragma once

#include <bitset>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace veldorin {

// The lead bytes of the ANSI code page's double-byte characters, none in a
// single-byte one. In the East-Asian code pages the second byte of such a
// character may be '\\' or '|' (ソ is 83 5C and ポ is 83 7C in 932).
using OctetsDeTete = std::bitset<256>;

struct OutilsChemin {
    std::function<std::string(std::string_view)> nomCourt;    // "" when the path does not exist
    std::function<std::string(std::string_view)> nomLong;     // "" when unknown
    std::function<std::string(std::string_view)> majuscules;  // the system's upper case
    OctetsDeTete octetsDeTete;
};

// Every entry is compared; the short form of an entry is only asked for when its
// last component could spell the script's long or short file name.
bool EstListe(const std::vector<std::string>& entrees, std::string_view script,
              const OutilsChemin& outils);

// The same decision asking the short form of every entry: the reference.
bool EstListeNaif(const std::vector<std::string>& entrees, std::string_view script,
                  const OutilsChemin& outils);

// Last path component, with the trailing dots and blanks the system ignores removed.
// A double-byte character is one character: its second byte is never a separator.
std::string_view NomFinal(std::string_view chemin, const OctetsDeTete& octetsDeTete = {});

}  // namespace veldorin
