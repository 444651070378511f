#pragma once

#include <cstddef>
#include <string>

namespace veldorin {

// How a value read into a buffer of `taille` bytes becomes a text: the bytes up
// to the first zero, never past the buffer; empty when nothing was read.
std::string TexteValeur(const unsigned char* octets, size_t taille);

}  // namespace veldorin
