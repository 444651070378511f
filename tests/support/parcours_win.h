// The ways a person takes through the program's windows, shared by the tests
// that start there.
#pragma once

#include <windows.h>
#include <gtest/gtest.h>

#include "support/harness.h"

namespace veldorin::test {

// A first run of that copy: its settings window opens, which installs the
// hooks, and is closed at once.
testing::AssertionResult PremierLancement(const Installation& inst);

// F1 on a blocked script's banner, pressed as a person does once the banner is
// in front: the settings window it opens, or null.
HWND ReglagesDepuisBanniere(const Processus& p, HWND banniere);

// Then a click on Ajouter: the picker, opened at the blocked script's folder.
struct Selecteur {
    HWND config = nullptr;
    HWND browse = nullptr;  // null when a step failed
};
Selecteur SelecteurDepuisBanniere(const Processus& p, HWND banniere);

}  // namespace veldorin::test
