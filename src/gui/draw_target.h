#pragma once

#include <cstddef>
#include <cstdint>

namespace diviva {

// Where pictures and text are drawn: top-down rows of 32-bit pixels, bytes blue, green, red and
// one that drawing leaves alone. Pixel (x, y) is pixels[y * row_width + x] for x in 0..width-1
// and y in 0..height-1; nothing outside that is ever read or written.
struct DrawTarget {
    std::uint32_t* pixels = nullptr;
    std::int32_t row_width = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool is_empty() const { return pixels == nullptr || width <= 0 || height <= 0; }

    std::uint8_t* bytes_at(std::int32_t x, std::int32_t y) const {
        return reinterpret_cast<std::uint8_t*>(pixels + static_cast<std::ptrdiff_t>(y) * row_width +
                                               x);
    }

    // The part from (x, y) on; both must lie in 0..width and 0..height.
    DrawTarget from(std::int32_t x, std::int32_t y) const {
        return {pixels + static_cast<std::ptrdiff_t>(y) * row_width + x, row_width, width - x,
                height - y};
    }
};

} // namespace diviva
