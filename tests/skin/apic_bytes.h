#pragma once

// Reads back what the skin generator wrote, field by field, as the editor will.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skin_test {

struct ApicFields {
    std::int32_t valid, header_size, kind, bits, width, height, palette_count;
    std::uint32_t pixel_offset, palette_offset;
};

inline std::uint32_t word_at(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

inline ApicFields fields_of(const std::vector<std::uint8_t>& b) {
    auto i = [&](std::size_t k) { return static_cast<std::int32_t>(word_at(b, 4 * k)); };
    return {i(0), i(1), i(2), i(3), i(4), i(5), i(6), word_at(b, 28), word_at(b, 32)};
}

} // namespace skin_test
