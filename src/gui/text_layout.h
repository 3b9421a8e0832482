#pragma once

#include <cstdint>
#include <string>

namespace diviva {

// One line of text in an area of its own: the area's size, where the line sits in it, its
// colour (0x00RRGGBB) and its bytes, each byte a character code.
struct TextLayout {
    static constexpr std::int32_t AlignLeft = 0;
    static constexpr std::int32_t AlignCentre = 1;
    static constexpr std::int32_t AlignRight = 2; // as is any value but the two above

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t alignment = AlignLeft;
    std::uint32_t colour = 0;
    std::string text;
};

} // namespace diviva
