// Window class names and element identifiers, shared with the tests that drive
// the windows from another process.
#pragma once

#include <cstdint>

#define VELDORIN_CLASSE_SPLASH L"VeldorinSplash"

namespace veldorin::ids {

enum ElementsSplash : int { kInterceptor = 100, kTips = 101, kMessage = 102 };
constexpr std::uintptr_t kTheForce = 1;

}  // namespace veldorin::ids
