#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veldorin {

// How a value read into a buffer of `taille` bytes becomes a text: the bytes up
// to the first zero, never past the buffer; "0" for a "Level" value whose first
// byte is zero; empty when nothing was read.
std::string TexteValeur(const unsigned char* octets, size_t taille, std::string_view nom);

}  // namespace veldorin
