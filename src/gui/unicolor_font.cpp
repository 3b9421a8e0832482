/*
 * Draws glyphs from a one-byte-per-pixel coverage atlas by blending the given colour into a 32-bit
 * target, moving each covered pixel toward the colour in proportion to its coverage.
 */
#include "gui/unicolor_font.h"

#include <cstddef>

namespace diviva {

UnicolorFont::UnicolorFont(Size size, const std::uint8_t* pixels)
    : FontInterface(size, pixels, 1), pixels_(pixels) {}

void UnicolorFont::draw_glyph(const Box& src, Point dst, std::uint32_t colour,
                              const DrawTarget& target) const {
    Box from = src;
    if (!clip_glyph(from, dst, target)) return;
    // Target byte order: blue, green, red.
    const std::int32_t k[3] = {static_cast<std::int32_t>(colour & 0xff),
                               static_cast<std::int32_t>((colour >> 8) & 0xff),
                               static_cast<std::int32_t>((colour >> 16) & 0xff)};
    for (std::int32_t row = 0; row < from.bottom - from.top; ++row) {
        // The atlas has size_.width bytes per row; clip_glyph has already trimmed from and dst to
        // the target.
        const std::uint8_t* s =
            pixels_ + static_cast<std::ptrdiff_t>(from.top + row) * size_.width + from.left;
        std::uint8_t* t = target.bytes_at(dst.x, dst.y + row);
        for (std::int32_t col = 0; col < from.right - from.left; ++col, t += 4) {
            const std::int32_t a = s[col];
            if (a == 0) continue;
            for (int ch = 0; ch < 3; ++ch)
                t[ch] = static_cast<std::uint8_t>(t[ch] + (((k[ch] - t[ch]) * a) >> 8));
        }
    }
}

} // namespace diviva
