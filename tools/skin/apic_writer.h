#pragma once

#include "rgba_image.h"

#include <cstdint>
#include <vector>

namespace skin {

// The "APIC" byte images the editor reads in place from the library: a header of nine 32-bit
// little-endian words, the palette, then the pixel rows without padding.
std::vector<std::uint8_t> encode_opaque_picture(const IndexedImage& image);
std::vector<std::uint8_t> encode_alpha_picture(const IndexedImage& image);
std::vector<std::uint8_t> encode_unicolor_font(const CoverageImage& font);

} // namespace skin
