// UTF-8 checked at the journal's edge: what the Windows side hands over is
// meant to be UTF-8, what is read back from the file may be anything.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veldorin {

// The text with each ill-formed sequence (stray continuation byte, truncated or
// overlong sequence, surrogate, code point past U+10FFFF) replaced by U+FFFD,
// one for each maximal ill-formed part, as Unicode recommends.
std::string Utf8Repare(std::string_view texte);

// The longest prefix of at most n bytes that does not cut a character of a
// well-formed text.
std::string_view Utf8Tronque(std::string_view texte, std::size_t n);

}  // namespace veldorin
