/*
 * Draws glyphs of a font with two bytes a pixel. The glyph is clipped first, then each pixel's
 * index picks a 4-byte palette entry that is blended over the target by the pixel's own
 * transparency. The colour argument plays no part.
 */
#include "gui/multicolor_font.h"

#include <cstddef>

namespace diviva {

MulticolorFont::MulticolorFont(Size size, const std::uint8_t* pixels, const std::uint8_t* palette)
    : FontInterface(size, pixels, 2), pixels_(pixels), palette_(palette) {}

void MulticolorFont::draw_glyph(const Box& src, Point dst, std::uint32_t,
                                const DrawTarget& target) const {
    Box from = src;
    if (!clip_glyph(from, dst, target)) return;
    for (std::int32_t row = 0; row < from.bottom - from.top; ++row) {
        const std::uint8_t* s =
            pixels_ + 2 * (static_cast<std::ptrdiff_t>(from.top + row) * size_.width + from.left);
        std::uint8_t* t = target.bytes_at(dst.x, dst.y + row);
        for (std::int32_t col = 0; col < from.right - from.left; ++col, s += 2, t += 4) {
            // Transparency 255 gives weight 0 and leaves the pixel untouched. With transparency 0,
            // target 0 and palette 200, the result is 0 + (200 * 255 >> 8) = 199.
            const std::int32_t w = 255 - s[1];
            if (w == 0) continue;
            const std::uint8_t* p = palette_ + 4 * std::size_t{s[0]};
            // Only the first three bytes of each target pixel are blended; the fourth keeps its
            // value.
            for (int ch = 0; ch < 3; ++ch)
                t[ch] = static_cast<std::uint8_t>(t[ch] + (((p[ch] - t[ch]) * w) >> 8));
        }
    }
}

} // namespace diviva
