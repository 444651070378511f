#include "system/value_text.h"

#include <algorithm>

namespace veldorin {

std::string TexteValeur(const unsigned char* octets, size_t taille, std::string_view nom) {
    if (octets == nullptr || taille == 0) return {};
    if (nom == "Level" && octets[0] == 0) return "0";
    const unsigned char* fin = std::find(octets, octets + taille, 0);
    return std::string(reinterpret_cast<const char*>(octets), static_cast<size_t>(fin - octets));
}

}  // namespace veldorin
