#pragma once

#include <windows.h>

#include "ui/gdi_win.h"

namespace veldorin {

// A GIF resource as a 32-bit top-down bitmap, decoded here: no imaging DLL,
// COM or GDI+ is loaded for it.
ImageBitmap ChargerImage(HINSTANCE instance, int id, const wchar_t* type);

}  // namespace veldorin
