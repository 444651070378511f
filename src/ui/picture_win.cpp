/*
 * Turns a GIF stored as a resource into a GDI bitmap. ChargerImage finds the resource's bytes,
 * decodes them in place and tries to build a palette from the pixels: with one, Bitmap8 writes
 * indices; without one, Bitmap32 writes the colours themselves. Both start from the header made by
 * Entete and fill the memory CreateDIBSection hands back. A missing resource, a failed decode or a
 * refused bitmap gives an empty ImageBitmap.
 */
#include "ui/picture_win.h"

#include <windows.h>

#include <string_view>
#include <vector>

#include "ui/gif.h"

namespace veldorin {
namespace {

// BITMAPINFO declares room for one colour only; this has the same layout with 256, the most 8 bits
// can index, so its address can be passed as a BITMAPINFO.
struct EnteteDib {
    BITMAPINFOHEADER entete;
    RGBQUAD couleurs[256];
};

// Top-down, as the decoder gives the rows.
EnteteDib Entete(const ImageGif& image, WORD bits) {
    EnteteDib e{};
    e.entete.biSize = sizeof e.entete;
    e.entete.biWidth = image.largeur;
    e.entete.biHeight = -image.hauteur;
    e.entete.biPlanes = 1;
    e.entete.biBitCount = bits;
    e.entete.biCompression = BI_RGB;
    return e;
}

// One byte a pixel: the bitmap stays in memory as long as the banner is shown.
ImageBitmap Bitmap8(const ImageGif& image, const Palette8& palette) {
    EnteteDib e = Entete(image, 8);
    const std::vector<uint32_t>& couleurs = palette.Couleurs();
    e.entete.biClrUsed = static_cast<DWORD>(couleurs.size());
    for (size_t i = 0; i < couleurs.size(); ++i) {
        const uint32_t c = couleurs[i];
        // 0x00FF8040 becomes blue 0x40, green 0x80, red 0xFF: RGBQUAD starts with blue.
        e.couleurs[i] =
            RGBQUAD{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0};
    }
    void* bits = nullptr;
    ImageBitmap bitmap(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&e), DIB_RGB_COLORS,
                                        &bits, nullptr, 0));
    if (!bitmap || bits == nullptr) return {};
    // Rows of a DIB end on a 4-byte boundary.
    const size_t largeur = static_cast<size_t>(image.largeur);
    // A width of 5 gives 8, a width of 8 stays 8.
    const size_t pas = (largeur + 3) & ~size_t{3};
    palette.Indexer(image.pixels, largeur, static_cast<uint8_t*>(bits), pas);
    return bitmap;
}

ImageBitmap Bitmap32(const ImageGif& image) {
    EnteteDib e = Entete(image, 32);
    void* bits = nullptr;
    ImageBitmap bitmap(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&e), DIB_RGB_COLORS,
                                        &bits, nullptr, 0));
    if (!bitmap || bits == nullptr) return {};
    // 0x00RRGGBB is a 32-bit DIB's byte order already; opaque, as the picture is.
    auto* dest = static_cast<uint32_t*>(bits);
    // Four bytes a pixel leave no padding at a row's end, so the rows copy as one run.
    for (size_t i = 0; i < image.pixels.size(); ++i) dest[i] = image.pixels[i] | 0xFF000000u;
    return bitmap;
}

}  // namespace

ImageBitmap ChargerImage(HINSTANCE instance, int id, const wchar_t* type) {
    HRSRC res = FindResourceW(instance, MAKEINTRESOURCEW(id), type);
    const DWORD taille = res != nullptr ? SizeofResource(instance, res) : 0;
    HGLOBAL donnees = res != nullptr ? LoadResource(instance, res) : nullptr;
    const void* octets = donnees != nullptr ? LockResource(donnees) : nullptr;
    if (octets == nullptr || taille == 0) return {};
    const auto image = DecoderGif(std::string_view(static_cast<const char*>(octets), taille));
    if (!image) return {};
    if (const auto palette = Palette8::De(image->pixels)) return Bitmap8(*image, *palette);
    return Bitmap32(*image);
}

}  // namespace veldorin
