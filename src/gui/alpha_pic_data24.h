#pragma once

#include "gui/blending_pic_data.h"

#include <cstddef>
#include <cstdint>

namespace diviva {

// Four bytes a pixel: blue, green, red, alpha.
struct DirectAlphaPixels {
    const std::uint8_t* pixels;

    std::int32_t alpha(std::ptrdiff_t i) const { return pixels[4 * i + 3]; }
    const std::uint8_t* colour(std::ptrdiff_t i) const { return pixels + 4 * i; }
};

// A picture with alpha whose pixels carry their own colour.
class AlphaPicData24 : public BlendingPicData<DirectAlphaPixels> {
public:
    AlphaPicData24(Size size, const std::uint8_t* pixels);
};

} // namespace diviva
