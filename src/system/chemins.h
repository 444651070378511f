// The system's path functions as plain values, so that the rules built on
// them can be checked away from Windows.
#pragma once

#include <bitset>
#include <functional>
#include <string>
#include <string_view>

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

}  // namespace veldorin
