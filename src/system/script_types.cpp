#include "system/script_types.h"

namespace veldorin {
namespace {

char MajAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EgauxSansCasse(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (MajAscii(a[i]) != MajAscii(b[i])) return false;
    return true;
}

}  // namespace

const TypeScript* TypePourChemin(std::string_view chemin) {
    if (chemin.size() < 3) return nullptr;
    const std::string_view fin = chemin.substr(chemin.size() - 3);
    for (const auto& t : TypesScript)
        if (EgauxSansCasse(fin, t.extension)) return &t;
    return nullptr;
}

}  // namespace veldorin
