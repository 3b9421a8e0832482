/*
 * Makes a blending picture whose four-byte pixels carry their own colour and alpha.
 */
#include "gui/alpha_pic_data24.h"

namespace diviva {

AlphaPicData24::AlphaPicData24(Size size, const std::uint8_t* pixels)
    : BlendingPicData(size, DirectAlphaPixels{pixels}) {}

} // namespace diviva
