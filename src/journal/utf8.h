// UTF-8 checked at the journal's edge: what the Windows side hands over is
// meant to be UTF-8, what is read back from the file may be anything.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace veldorin {

// Text the journal holds: UTF-8. The program also carries ANSI bytes in
// std::string (the whitelist, the A functions), so none becomes one of these
// unseen: it is made from a std::string only by naming the type at the call,
// or from a literal of the sources, which the compiler keeps in UTF-8. It
// reads as the std::string it is.
class TexteUtf8 : public std::string {
  public:
    TexteUtf8() = default;
    explicit TexteUtf8(std::string utf8) : std::string(std::move(utf8)) {}
    template <std::size_t N>
    TexteUtf8(const char (&litteral)[N]) : std::string(litteral) {}
};

// The text with each ill-formed sequence (stray continuation byte, truncated or
// overlong sequence, surrogate, code point past U+10FFFF) replaced by U+FFFD,
// one for each maximal ill-formed part, as Unicode recommends.
TexteUtf8 Utf8Repare(std::string_view texte);

// A wide text in UTF-8: UTF-16 pairs joined, each unpaired surrogate as U+FFFD.
TexteUtf8 Utf8DepuisLarge16(std::wstring_view texte);

// The longest prefix of at most n bytes that does not cut a character of a
// well-formed text.
std::string_view Utf8Tronque(std::string_view texte, std::size_t n);

}  // namespace veldorin
