// The common controls (tooltips, list views), loaded only for the windows
// that use them: the banner never needs comctl32.
#pragma once

#include <windows.h>

namespace veldorin {

// ICC_* classes; false when comctl32 or those classes cannot be loaded.
bool ChargerControlesCommuns(DWORD classes);

}  // namespace veldorin
