#pragma once

#include <cstdint>
#include <string>

namespace veldorin {

// A count written in decimal digits. std::to_wstring goes through the wide
// printf of the C runtime, which brings its whole formatter (floats included)
// into the program for a few counts.
inline std::wstring DecimalLarge(std::uint64_t n) {
    wchar_t chiffres[20];
    size_t debut = sizeof chiffres / sizeof chiffres[0];
    do {
        chiffres[--debut] = static_cast<wchar_t>(L'0' + n % 10);
        n /= 10;
    } while (n != 0);
    return std::wstring(chiffres + debut, chiffres + sizeof chiffres / sizeof chiffres[0]);
}

}  // namespace veldorin
