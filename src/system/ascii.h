// Case-blind comparison of ASCII texts: switch words, extensions, registry
// names. Other bytes compare as they are; the system's own upper case is
// for paths (Majuscules).
#pragma once

#include <string_view>

namespace veldorin {

constexpr char MajAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool EgauxAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (MajAscii(a[i]) != MajAscii(b[i])) return false;
    return true;
}

}  // namespace veldorin
