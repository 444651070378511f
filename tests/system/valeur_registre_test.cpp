#include "system/valeur_registre.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace veldorin {
namespace {

using namespace std::string_literals;

ValeurRegistre V(TypeValeur type, std::string octets) {
    return {type, std::move(octets)};
}

TEST(TexteDe, TextesSeulementJusquAuPremierZero) {
    struct Cas {
        ValeurRegistre valeur;
        std::optional<std::string> texte;
    } const cas[] = {
        {ValeurTexte("VBSFile"), "VBSFile"},
        {V(TypeValeur::Sz, "VBSFile"), "VBSFile"},  // stored without its zero
        {V(TypeValeur::Sz, "VBS\0File"s), "VBS"},
        {V(TypeValeur::Sz, ""), ""},
        {ValeurEtendue("%SystemRoot%"), "%SystemRoot%"},
        {ValeurDword(0x41), std::nullopt},
        {V(TypeValeur::Binaire, "abc"), std::nullopt},
        {V(static_cast<TypeValeur>(7), "a\0b\0\0"s), std::nullopt},  // REG_MULTI_SZ
    };
    for (const auto& c : cas) EXPECT_EQ(TexteDe(c.valeur), c.texte) << c.valeur.octets;
}

TEST(NombreDe, DwordDeQuatreOctetsOuChiffres) {
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    struct Cas {
        ValeurRegistre valeur;
        std::optional<std::uint64_t> nombre;
    } const cas[] = {
        {ValeurDword(0), 0},
        {ValeurDword(1), 1},
        {ValeurDword(0xFFFFFFFF), 0xFFFFFFFFu},
        {V(TypeValeur::Dword, "\x01\x02\x03\x04"), 0x04030201u},
        {V(TypeValeur::Dword, "\x00\x00\x00"s), std::nullopt},
        {V(TypeValeur::Dword, "\x00\x00\x00\x00\x00"s), std::nullopt},
        {V(TypeValeur::Dword, ""), std::nullopt},
        {ValeurTexte("0"), 0},
        {ValeurTexte(" \t1"), 1},
        {ValeurEtendue("2"), 2},
        {V(TypeValeur::Sz,
           "0\0"
           "9"s),
         0},
        {ValeurTexte("1 "), std::nullopt},
        {ValeurTexte("-1"), std::nullopt},
        {ValeurTexte("0x1"), std::nullopt},
        {ValeurTexte(""), std::nullopt},
        {ValeurTexte("   "), std::nullopt},
        {ValeurTexte("oui"), std::nullopt},
        {ValeurTexte("99999999999999999999999"), kMax},
        {V(TypeValeur::Binaire, "\x00\x00\x00\x00"s), std::nullopt},
        {V(static_cast<TypeValeur>(11), "\x00\x00\x00\x00\x00\x00\x00\x00"s),
         std::nullopt},  // REG_QWORD
    };
    for (const auto& c : cas) EXPECT_EQ(NombreDe(c.valeur), c.nombre) << c.valeur.octets;
}

TEST(ValeurDword, PetitBoutiste) {
    const ValeurRegistre v = ValeurDword(0x12345678);
    EXPECT_EQ(v.type, TypeValeur::Dword);
    EXPECT_EQ(v.octets, "\x78\x56\x34\x12");
    EXPECT_EQ(ValeurTexte("1").octets, "1\0"s);
    EXPECT_EQ(ValeurEtendue("").octets, "\0"s);
}

}  // namespace
}  // namespace veldorin
