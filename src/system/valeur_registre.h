// A registry value as read, type and bytes, handed by the Windows side to the
// portable readers of what is in force.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veldorin {

// Numbered as Windows numbers them; any other number may come in and reads as
// neither a text nor a number.
enum class TypeValeur : std::uint32_t { Sz = 1, ExpandSz = 2, Binaire = 3, Dword = 4 };

struct ValeurRegistre {
    TypeValeur type;
    std::string octets;  // as read: a text in the ANSI code page, its final zero kept or not
};

// REG_SZ and REG_EXPAND_SZ: the bytes up to the first zero. Nothing for any
// other type.
std::optional<std::string> TexteDe(const ValeurRegistre& valeur);

// A REG_DWORD of four bytes, or a text of optional blanks then digits only (as
// LireNombre reads texts, saturating). Nothing for anything else: the readers
// then leave the setting as it would be without the value.
std::optional<std::uint64_t> NombreDe(const ValeurRegistre& valeur);

ValeurRegistre ValeurTexte(std::string_view texte);    // REG_SZ, with its final zero
ValeurRegistre ValeurEtendue(std::string_view texte);  // REG_EXPAND_SZ, with its final zero
ValeurRegistre ValeurDword(std::uint32_t nombre);

}  // namespace veldorin
