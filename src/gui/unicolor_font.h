#pragma once

#include "gui/font_interface.h"

#include <cstdint>

namespace diviva {

// A font of coverage bytes (0 ... 255), drawn in the colour it is given.
class UnicolorFont : public FontInterface {
public:
    // pixels: size.width * size.height bytes.
    UnicolorFont(Size size, const std::uint8_t* pixels);

    // colour: 0x00RRGGBB.
    void draw_glyph(const Box& src, Point dst, std::uint32_t colour,
                    const DrawTarget& target) const override;

private:
    const std::uint8_t* pixels_;
};

} // namespace diviva
