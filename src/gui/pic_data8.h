#pragma once

#include "gui/pic_data_interface.h"

#include <cstdint>

namespace diviva {

// An opaque picture of palette indices, one byte a pixel. Every index must name an entry of
// the palette (the factory checks this).
class PicData8 : public PicDataInterface {
public:
    PicData8(Size size, const std::uint8_t* pixels, const std::uint8_t* palette)
        : PicDataInterface(size), pixels_(pixels), palette_(palette) {}

    void draw(const Box& box, const DrawTarget& target, const Box& clip) const override;

private:
    const std::uint8_t* pixels_;
    const std::uint8_t* palette_;
};

} // namespace diviva
