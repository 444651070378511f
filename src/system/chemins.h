// The system's path functions as plain values, so that the rules built on
// them can be checked away from Windows.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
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

// Which file a path names, as the file system knows it: the volume's serial
// number and the file's index on it. Two paths name the same file exactly
// when both are equal.
struct IdentiteFichier {
    std::uint32_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const IdentiteFichier&) const = default;
};

// The same questions on wide paths, as the shell names files: what decides
// which script runs.
struct OutilsFichier {
    std::function<std::wstring(std::wstring_view)> nomCourt;    // "" when the path does not exist
    std::function<std::wstring(std::wstring_view)> nomLong;     // "" when unknown
    std::function<std::wstring(std::wstring_view)> majuscules;  // the system's upper case
    // Nothing when the path cannot be opened.
    std::function<std::optional<IdentiteFichier>(std::wstring_view)> identite;
};

}  // namespace veldorin
