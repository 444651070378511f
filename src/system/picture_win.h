#pragma once

#include <windows.h>

#include "system/gdi_win.h"

namespace veldorin {

// Decodes an image resource (GIF, PNG...) with the system's own decoder into a
// bitmap. The decoder's DLLs are loaded only now, from the system folder.
ImageBitmap ChargerImage(HINSTANCE instance, int id, const wchar_t* type);

}  // namespace veldorin
