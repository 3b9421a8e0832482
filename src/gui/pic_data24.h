#pragma once

#include "gui/pic_data_interface.h"

#include <cstdint>

namespace diviva {

// An opaque picture of 32-bit words already laid out like target pixels.
class PicData24 : public PicDataInterface {
public:
    PicData24(Size size, const std::uint8_t* pixels) : PicDataInterface(size), pixels_(pixels) {}

    void draw(const Box& box, const DrawTarget& target, const Box& clip) const override;

private:
    const std::uint8_t* pixels_;
};

} // namespace diviva
