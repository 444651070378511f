#include "ui/picture_win.h"

#include <windows.h>

#include <cstring>
#include <string_view>

#include "ui/gif.h"

namespace veldorin {

ImageBitmap ChargerImage(HINSTANCE instance, int id, const wchar_t* type) {
    HRSRC res = FindResourceW(instance, MAKEINTRESOURCEW(id), type);
    const DWORD taille = res != nullptr ? SizeofResource(instance, res) : 0;
    HGLOBAL donnees = res != nullptr ? LoadResource(instance, res) : nullptr;
    const void* octets = donnees != nullptr ? LockResource(donnees) : nullptr;
    if (octets == nullptr || taille == 0) return {};
    const auto image = DecoderGif(std::string_view(static_cast<const char*>(octets), taille));
    if (!image) return {};

    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = image->largeur;
    bi.bmiHeader.biHeight = -image->hauteur;  // top-down, as the decoder gives the rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    ImageBitmap bitmap(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || bits == nullptr) return {};
    // 0x00RRGGBB is a 32-bit DIB's byte order already; opaque, as the picture is.
    auto* dest = static_cast<uint32_t*>(bits);
    for (size_t i = 0; i < image->pixels.size(); ++i) dest[i] = image->pixels[i] | 0xFF000000u;
    return bitmap;
}

}  // namespace veldorin
