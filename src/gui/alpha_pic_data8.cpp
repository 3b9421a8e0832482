/*
 * Makes a blending picture whose two-byte pixels give a palette index and an alpha.
 */
#include "gui/alpha_pic_data8.h"

namespace diviva {

AlphaPicData8::AlphaPicData8(Size size, const std::uint8_t* pixels, const std::uint8_t* palette)
    : BlendingPicData(size, PaletteAlphaPixels{pixels, palette}) {}

} // namespace diviva
