#pragma once

#include "gui/blending_pic_data.h"

#include <cstddef>
#include <cstdint>

namespace diviva {

// Two bytes a pixel: palette index, then alpha.
struct PaletteAlphaPixels {
    const std::uint8_t* pixels;
    const std::uint8_t* palette;

    std::int32_t alpha(std::ptrdiff_t i) const { return pixels[2 * i + 1]; }
    const std::uint8_t* colour(std::ptrdiff_t i) const { return palette + 4 * pixels[2 * i]; }
};

// A picture with alpha over a palette: what nearly every control of the editor is made of.
// Every index must name an entry of the palette (the factory checks this).
class AlphaPicData8 : public BlendingPicData<PaletteAlphaPixels> {
public:
    AlphaPicData8(Size size, const std::uint8_t* pixels, const std::uint8_t* palette);
};

} // namespace diviva
