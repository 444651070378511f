// The first picture of a GIF file, as colours: what the banner draws, decoded
// without the system's imaging libraries.
#pragma once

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
struct ImageIndexee {
    std::vector<uint32_t> palette;  // 0x00RRGGBB, at most 256
    std::vector<uint8_t> index;     // palette entries, row by row from the top
};

// Nothing when the colours do not fit in 256 entries.
std::optional<ImageIndexee> Indexer(const std::vector<uint32_t>& pixels);

}  // namespace veldorin
