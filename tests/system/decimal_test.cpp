/*
 * Holds DecimalLarge to the digits of std::to_wstring, from zero to the 64-bit maximum.
 */
#include "system/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace veldorin {
namespace {

TEST(DecimalLarge, MemesChiffresQueLaBibliotheque) {
    // 4294967296 is one past 32 bits: cut to 32, it would print 0.
    const std::uint64_t cas[] = {
        0,    1,     9,      10,          99,          100,
        1000, 65535, 123456, 4294967295u, 4294967296u, std::numeric_limits<std::uint64_t>::max()};
    for (const std::uint64_t n : cas) EXPECT_EQ(DecimalLarge(n), std::to_wstring(n)) << n;
}

}  // namespace
}  // namespace veldorin
