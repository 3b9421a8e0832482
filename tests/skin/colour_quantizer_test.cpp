/*
 * Checks skin::quantize against a table of pictures built by make. For each case, the palette must
 * hold between one and palette_at_most entries, and there must be one in-range index per pixel.
 * The alpha vector must copy each pixel's top byte when keep_alpha is set and be empty otherwise.
 * Every visible pixel must land within error_at_most per channel of its palette colour. Quantizing
 * the same image a second time must repeat the palette and indices exactly, and palette sizes of 0
 * and 257 must throw std::invalid_argument.
 */
#include "skin/colour_quantizer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

namespace {

// Pixels are stored row-major, so (x, y) sits at y * w + x; y is widened to size_t before the
// multiply.
skin::RgbaImage make(int w, int h, const std::function<std::uint32_t(int, int)>& at) {
    skin::RgbaImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.pixels[static_cast<std::size_t>(y) * w + x] = at(x, y);
    return image;
}

// Only the low three bytes are compared, so alpha never counts. For example, 0xFF102030 against
// 0x00112233 gives max(3, 2, 1) = 3.
int channel_error(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                         static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

// One row of the table: the image, the palette size requested, whether alpha is kept, and the
// bounds the result must meet.
struct Case {
    const char* what;
    skin::RgbaImage image;
    int max_colours;
    bool keep_alpha;
    std::size_t palette_at_most;
    int error_at_most; // per channel, over the visible pixels
};

TEST(ColourQuantizer, ReducesEveryPictureWithinItsBounds) {
    const Case cases[] = {
        {"few colours stay exact",
         make(
             9, 3,
             [](int x, int) {
                 // x % 3 cycles three colours across the columns, so the 9 by 3 image holds
                 // exactly three colours and must come back with three entries and no error.
                 return 0xFF000000u | (x % 3 == 0 ? 0x102030u : x % 3 == 1 ? 0xFFEEDDu : 0x808080u);
             }),
         256, false, 3, 0},
        {"a grey ramp fits sixteen entries",
         make(256, 2,
              [](int x, int) { return 0xFF000000u | static_cast<std::uint32_t>(x) * 0x010101u; }),
         16, false, 16, 9},
        {"a colour field fits 256 entries",
         make(64, 64,
              [](int x, int y) {
                  // x * 4 and y * 4 reach at most 252 for 0..63, so each fills only its own byte.
                  // That gives 4096 colours sharing 256 entries.
                  return 0xFF000000u | static_cast<std::uint32_t>(x * 4) << 16 |
                         static_cast<std::uint32_t>(y * 4) << 8 | 0x40u;
              }),
         256, false, 256, 6},
        {"invisible pixels spend no palette",
         make(20, 20,
              [](int x, int y) {
                  // The left half has its alpha byte masked to zero, so its noisy colours are
                  // invisible. The right half alternates opaque 0xFF112233 and half-transparent
                  // 0x80AABBCC, which are the only two visible colours, so two entries fit them
                  // exactly.
                  return x < 10 ? static_cast<std::uint32_t>(x * 7919 + y * 104729) & 0xFFFFFFu
                                : (y % 2 ? 0xFF112233u : 0x80AABBCCu);
              }),
         2, true, 2, 0},
        {"a transparent picture keeps one entry",
         make(4, 4, [](int x, int y) { return static_cast<std::uint32_t>(x * 16 + y); }), 256, true,
         1, 0},
    };
    // In the last case x * 16 + y never exceeds 63, so every pixel has alpha zero and a single
    // entry must serve them all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const skin::IndexedImage out = skin::quantize(c.image, c.max_colours, c.keep_alpha);
        EXPECT_GE(out.palette.size(), 1u);
        EXPECT_LE(out.palette.size(), c.palette_at_most);
        EXPECT_EQ(out.alpha.size(), c.keep_alpha ? c.image.pixels.size() : 0u);
        ASSERT_EQ(out.indices.size(), c.image.pixels.size());
        for (std::size_t i = 0; i < out.indices.size(); ++i) {
            ASSERT_LT(out.indices[i], out.palette.size());
            const std::uint32_t p = c.image.pixels[i];
            if (c.keep_alpha) {
                ASSERT_EQ(out.alpha[i], p >> 24);
                // Fully transparent pixels skip the colour check, which lets them take any index.
                if ((p >> 24) == 0) continue;
            }
            EXPECT_LE(channel_error(out.palette[out.indices[i]], p), c.error_at_most) << i;
        }
        // A second run on the same input must give identical output.
        const skin::IndexedImage again = skin::quantize(c.image, c.max_colours, c.keep_alpha);
        EXPECT_EQ(again.palette, out.palette);
        EXPECT_EQ(again.indices, out.indices);
    }
}

// The accepted palette sizes lie between 1 and 256.
TEST(ColourQuantizer, RefusesAnImpossiblePaletteSize) {
    const skin::RgbaImage image(1, 1);
    EXPECT_THROW(skin::quantize(image, 0, false), std::invalid_argument);
    EXPECT_THROW(skin::quantize(image, 257, false), std::invalid_argument);
}

} // namespace
