// Conversions between the program's texts and the system's wide texts, each
// naming its code page: UTF-8 for the texts of the portable code, the ANSI code
// page for what the whitelist file, the registry and the A file functions hold;
// and texts of unknown length asked of the system.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace veldorin {

std::wstring LargeDepuisUtf8(std::string_view utf8);
std::string Utf8DepuisLarge(std::wstring_view texte);

std::wstring LargeDepuisAnsi(std::string_view ansi);
// A character the ANSI code page lacks becomes the system's default one.
std::string AnsiDepuisLarge(std::wstring_view texte);

// The same both ways when nothing is lost, else nothing: a character the code
// page lacks, or one it would only spell alike (a fullwidth letter read as
// the plain one), or bytes that are no text of it.
std::optional<std::string> AnsiExact(std::wstring_view texte);
std::optional<std::wstring> LargeExactDepuisAnsi(std::string_view ansi);

// A text the system writes into the caller's buffer: `appel(buffer, size)`
// gives the count written, 0 when it has no answer, or the size it wants
// (final zero included) when the buffer is too short. Asked again with that
// size until the answer fits: a buffer the call did not fill is never used.
// "" when the system has no answer.
template <typename Car, typename Appel>
std::basic_string<Car> DemanderTexte(Appel appel) {
    std::basic_string<Car> tampon(300, Car{});
    for (int essai = 0; essai < 4; ++essai) {
        const DWORD n = appel(tampon.data(), static_cast<DWORD>(tampon.size()));
        if (n == 0) return {};
        if (n < tampon.size()) {
            tampon.resize(n);
            return tampon;
        }
        tampon.assign(n + 1, Car{});
    }
    return {};
}

}  // namespace veldorin
