#pragma once

#include <cstdint>
#include <vector>

namespace skin {

// A straight-alpha picture: one 0xAARRGGBB word per pixel, rows top first.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

constexpr std::uint32_t alpha_of(std::uint32_t argb) {
    return argb >> 24;
}
constexpr std::uint32_t rgb_of(std::uint32_t argb) {
    return argb & 0xFFFFFFu;
}

// A palette picture as the editor reads it: indices, and one alpha byte per pixel when the
// picture blends. Palette entries are 0x00RRGGBB.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> indices;
    std::vector<std::uint8_t> alpha; // empty for an opaque picture
};

// A font bitmap: one coverage byte per pixel, the separator row last.
struct CoverageImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

} // namespace skin
