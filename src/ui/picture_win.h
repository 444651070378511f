#pragma once

#include <windows.h>

#include "ui/gdi_win.h"

namespace veldorin {

// A GIF resource as a top-down bitmap, 8-bit with a palette (32-bit when its
// colours do not fit one), decoded here: no imaging DLL, COM or GDI+ is loaded
// for it.
ImageBitmap ChargerImage(HINSTANCE instance, int id, const wchar_t* type);

}  // namespace veldorin
