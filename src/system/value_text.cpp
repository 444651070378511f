#include "system/value_text.h"

#include <algorithm>

namespace veldorin {

std::string TexteValeur(const unsigned char* octets, size_t taille) {
    if (octets == nullptr || taille == 0) return {};
    const unsigned char* fin = std::find(octets, octets + taille, 0);
    return std::string(reinterpret_cast<const char*>(octets), static_cast<size_t>(fin - octets));
}

}  // namespace veldorin
