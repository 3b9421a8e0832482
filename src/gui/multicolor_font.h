#pragma once

#include "gui/font_interface.h"

#include <cstdint>

namespace diviva {

// A font of palette pixels with transparency (0 opaque ... 255 invisible: the reverse of a
// picture's alpha). It keeps its own colours; the colour handed to it is not used.
class MulticolorFont : public FontInterface {
public:
    // pixels: two bytes a pixel (index, transparency); every index in the drawable rows must
    // name an entry of the palette (the factory checks this).
    MulticolorFont(Size size, const std::uint8_t* pixels, const std::uint8_t* palette);

    void draw_glyph(const Box& src, Point dst, std::uint32_t colour,
                    const DrawTarget& target) const override;

private:
    const std::uint8_t* pixels_;
    const std::uint8_t* palette_;
};

} // namespace diviva
