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

// What the rights check says of a folder rule for one script.
struct AvisRegleDossier {
    bool couvert = false;  // the script lies in the rule's folder or below
    bool sur = false;      // only trusted accounts can change what runs there
    std::wstring raison;   // why not, in French; "" when safe or not covered
};

// The same questions on wide paths, as the shell names files: what decides
// which script runs.
struct OutilsFichier {
    std::function<std::wstring(std::wstring_view)> nomCourt;    // "" when the path does not exist
    std::function<std::wstring(std::wstring_view)> nomLong;     // "" when unknown
    std::function<std::wstring(std::wstring_view)> majuscules;  // the system's upper case
    // Nothing when the path cannot be opened.
    std::function<std::optional<IdentiteFichier>(std::wstring_view)> identite;
    // A folder rule's rights for a script, read at every call: the rule's
    // folder, the script's path, and its long form as the decision already
    // asked it ("" when unknown). Not given: no folder rule allows.
    std::function<AvisRegleDossier(std::wstring_view dossier, std::wstring_view script,
                                   std::wstring_view scriptLong)>
        regleDossier;
};

}  // namespace veldorin
