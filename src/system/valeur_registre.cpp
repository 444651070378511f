#include "system/valeur_registre.h"

#include <limits>

namespace veldorin {

std::optional<std::string> TexteDe(const ValeurRegistre& valeur) {
    if (valeur.type != TypeValeur::Sz && valeur.type != TypeValeur::ExpandSz) return std::nullopt;
    return valeur.octets.substr(0, valeur.octets.find('\0'));
}

std::optional<std::uint64_t> NombreDe(const ValeurRegistre& valeur) {
    if (valeur.type == TypeValeur::Dword) {
        // A DWORD of another size was not written by anything that means a number.
        if (valeur.octets.size() != 4) return std::nullopt;
        std::uint64_t n = 0;
        for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(valeur.octets[i]);
        return n;
    }
    const auto texte = TexteDe(valeur);
    if (!texte) return std::nullopt;
    size_t i = 0;
    while (i < texte->size() && ((*texte)[i] == ' ' || (*texte)[i] == '\t')) ++i;
    if (i == texte->size()) return std::nullopt;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t n = 0;
    for (; i < texte->size(); ++i) {
        const char c = (*texte)[i];
        if (c < '0' || c > '9') return std::nullopt;
        const auto chiffre = static_cast<std::uint64_t>(c - '0');
        n = (n > (kMax - chiffre) / 10) ? kMax : n * 10 + chiffre;
    }
    return n;
}

ValeurRegistre ValeurTexte(std::string_view texte) {
    ValeurRegistre v{TypeValeur::Sz, std::string(texte)};
    v.octets += '\0';
    return v;
}

ValeurRegistre ValeurEtendue(std::string_view texte) {
    ValeurRegistre v{TypeValeur::ExpandSz, std::string(texte)};
    v.octets += '\0';
    return v;
}

ValeurRegistre ValeurDword(std::uint32_t nombre) {
    ValeurRegistre v{TypeValeur::Dword, std::string(4, '\0')};
    for (int i = 0; i < 4; ++i) v.octets[i] = static_cast<char>((nombre >> (8 * i)) & 0xFF);
    return v;
}

}  // namespace veldorin
