#include "system/script_types.h"

#include "system/ascii.h"

namespace veldorin {

const TypeScript* TypePourChemin(std::string_view chemin) {
    if (chemin.size() < 3) return nullptr;
    const std::string_view fin = chemin.substr(chemin.size() - 3);
    for (const auto& t : TypesScript)
        if (EgauxAscii(fin, t.extension)) return &t;
    return nullptr;
}

}  // namespace veldorin
