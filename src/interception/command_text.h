#pragma once

#include <string_view>

namespace veldorin {

// What follows the program's name and the blanks after it on a command line,
// as one text: not split, quotes left in place.
std::wstring_view TexteCommande(std::wstring_view ligneCommande);

}  // namespace veldorin
