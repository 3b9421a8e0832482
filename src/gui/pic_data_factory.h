#pragma once

#include "gui/pic_data_interface.h"

#include <cstdint>
#include <memory>
#include <span>

namespace diviva {

// Turns "APIC" picture images into picture objects. The object reads the image in place: the
// bytes must outlive it.
class PicDataFactory {
public:
    static const PicDataFactory& instance();

    // The library's own resource of that name; none when it is missing or not a usable
    // picture.
    std::unique_ptr<PicDataInterface> create(const char* name) const;
    std::unique_ptr<PicDataInterface> create(std::span<const std::uint8_t> image) const;

private:
    PicDataFactory() = default;
};

} // namespace diviva
