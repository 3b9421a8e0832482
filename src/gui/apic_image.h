#pragma once

#include "gui/geometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace diviva {

// The fixed start of an "APIC" picture or font image: nine 32-bit little-endian words.
struct ApicHeader {
    static constexpr std::size_t Bytes = 36;
    // `kind` values.
    static constexpr std::int32_t Opaque = 0;
    static constexpr std::int32_t WithAlpha = 1; // also the multicolour fonts
    static constexpr std::int32_t Unicolor = 2;

    std::int32_t valid = 0;
    std::int32_t header_size = 0;
    std::int32_t kind = 0;
    std::int32_t bits_per_pixel = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t palette_count = 0;
    std::uint32_t pixel_offset = 0;
    std::uint32_t palette_offset = 0;
};

// Where an image's pixels and palette lie inside its bytes. Pixel rows follow one another
// without padding; palette entries are 4 bytes, laid out like target pixels.
struct ApicData {
    Size size;
    const std::uint8_t* pixels = nullptr;
    const std::uint8_t* palette = nullptr;
    std::int32_t palette_count = 0;
};

// Nothing when the bytes cannot even hold the header.
std::optional<ApicHeader> read_apic_header(std::span<const std::uint8_t> bytes);

// The checks every image passes before its kind is looked at: a non-zero `valid` and a header
// size of at least 36 that lies inside the image.
bool has_usable_header(const ApicHeader& header, std::size_t image_bytes);

// Places the pixels (and, with_palette, the palette) of an image whose header passed its
// factory's checks. Nothing when a dimension is negative, when either block reaches past the
// end of the bytes, or when a pixel among the first index_rows rows names a palette entry the
// palette does not have: drawing reads the palette by index and must stay inside the image.
std::optional<ApicData> locate_apic_data(std::span<const std::uint8_t> bytes,
                                         const ApicHeader& header, int bytes_per_pixel,
                                         bool with_palette, std::int32_t index_rows);

} // namespace diviva
