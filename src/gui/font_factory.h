#pragma once

#include "gui/font_interface.h"

#include <cstdint>
#include <memory>
#include <span>

namespace diviva {

// Turns "APIC" font images into font objects. The font reads the image in place: the bytes
// must outlive it.
class FontFactory {
public:
    static const FontFactory& instance();

    // The library's own resource of that name; none when it is missing or not a usable font.
    std::unique_ptr<FontInterface> create(const char* name) const;
    std::unique_ptr<FontInterface> create(std::span<const std::uint8_t> image) const;

private:
    FontFactory() = default;
};

} // namespace diviva
