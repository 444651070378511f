// The common controls (tooltips, list views) and the visual styles, loaded
// only for the windows that use them: the banner never needs comctl32.
#pragma once

#include <windows.h>

namespace veldorin {

// ICC_* classes; false when comctl32 or those classes cannot be loaded.
bool ChargerControlesCommuns(DWORD classes);

// The common controls 6 (the system's visual styles) for every window this
// thread makes from now on, for the rest of the run: the settings windows.
// Once per run; the windows made before keep the system's plain controls.
// False when the system gives no such context: the controls are plain then.
bool ActiverStylesVisuels(HINSTANCE instance);

// The DLL the styled controls are drawn through, from the system's folder:
// once a styled window shows, before it paints. Not sooner: the window shows
// that much earlier.
void ChargerMelangeDuTheme();

}  // namespace veldorin
