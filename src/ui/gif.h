// The first picture of a GIF file, as colours: what the banner draws, decoded
// without the system's imaging libraries.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace veldorin {

struct ImageGif {
    int largeur = 0;
    int hauteur = 0;
    // 0x00RRGGBB, row by row from the top. Pixels outside the picture's frame,
    // transparent or never coded are black, as the system's decoder gives them
    // over a black background.
    std::vector<uint32_t> pixels;
};

// Nothing for what is not a GIF or has no picture; a picture whose data stops
// early keeps the pixels decoded so far.
std::optional<ImageGif> DecoderGif(std::string_view octets);

// The same colours as a palette and one byte a pixel: a quarter of the memory
// the picture takes while it is shown.
class Palette8 {
  public:
    // Nothing when the colours do not fit in 256 entries.
    static std::optional<Palette8> De(const std::vector<uint32_t>& pixels);
    const std::vector<uint32_t>& Couleurs() const { return couleurs_; }  // 0x00RRGGBB
    // Each pixel's entry, rows of `largeur` pixels written `pas` bytes apart
    // (a DIB's rows end on 4 bytes), into the caller's buffer: no copy kept.
    void Indexer(const std::vector<uint32_t>& pixels, size_t largeur, uint8_t* dest,
                 size_t pas) const;

  private:
    static constexpr size_t kCases = 512;  // twice the palette: never full
    size_t Case(uint32_t c) const;
    std::vector<uint32_t> couleurs_;
    std::array<uint32_t, kCases> couleur_{};
    std::array<int16_t, kCases> entree_{};
};
}  // namespace veldorin
