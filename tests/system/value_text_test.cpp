#include "system/value_text.h"

#include <gtest/gtest.h>

namespace veldorin {
namespace {

TEST(TexteValeur, OctetsJusquAuPremierZero) {
    const unsigned char dword4[] = {4, 0, 0, 0};
    EXPECT_EQ(TexteValeur(dword4, 4), std::string(1, '\x04'));

    const unsigned char zero[] = {0, 0, 0, 0};
    EXPECT_EQ(TexteValeur(zero, 4), "");

    const char sz[] = "Excel.Application.12";
    EXPECT_EQ(TexteValeur(reinterpret_cast<const unsigned char*>(sz), sizeof sz),
              "Excel.Application.12");
}

TEST(TexteValeur, SansZeroNeDepassePasLeTampon) {
    // Exactly the bytes the buffer holds: the sanitizers catch a read past them.
    auto* octets = new unsigned char[4]{'a', 'b', 'c', 'd'};
    EXPECT_EQ(TexteValeur(octets, 4), "abcd");
    EXPECT_EQ(TexteValeur(octets, 2), "ab");
    delete[] octets;
}

TEST(TexteValeur, RienDeLu) {
    const unsigned char un[] = {'1'};
    EXPECT_EQ(TexteValeur(un, 0), "");
    EXPECT_EQ(TexteValeur(nullptr, 4), "");
}

}  // namespace
}  // namespace veldorin
