#pragma once

#include "gui/draw_target.h"
#include "gui/geometry.h"
#include "gui/text_layout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace diviva {

// A bitmap font: the glyphs of all character codes side by side in one bitmap, in code order
// from code 0. The bitmap's bottom row only separates the glyphs (each glyph's columns hold a
// value the next glyph's columns do not) and is never drawn.
class FontInterface {
public:
    struct Glyph {
        std::int32_t width;
        std::int32_t start; // first column in the bitmap
    };

    virtual ~FontInterface() = default;

    // Draws the part of the bitmap under src at dst in the target; the separator row and
    // whatever would land outside the target are left out.
    virtual void draw_glyph(const Box& src, Point dst, std::uint32_t colour,
                            const DrawTarget& target) const = 0;

    // `box` is in the coordinates of the layout's area, target pixel (0, 0) showing its
    // top-left corner. Draws the part of the line that lies in both the box and the area.
    void draw_text(const Box& box, const DrawTarget& target, const TextLayout& layout) const;

    // Characters without a glyph count nothing.
    std::int64_t text_width(std::string_view text) const;

    Size get_size() const { return size_; }
    std::int32_t get_glyph_height() const { return glyph_height_; }
    std::int32_t get_glyph_count() const { return static_cast<std::int32_t>(glyphs_.size()); }
    const Glyph& get_glyph(std::int32_t code) const {
        return glyphs_[static_cast<std::size_t>(code)];
    }

protected:
    // pixels: the bitmap, bytes_per_pixel bytes a pixel; its bottom row gives the glyph table.
    FontInterface(Size size, const std::uint8_t* pixels, int bytes_per_pixel);

    // Limits src to the drawable part of the bitmap and what lands inside the target, moving
    // dst along; false when nothing is left.
    bool clip_glyph(Box& src, Point& dst, const DrawTarget& target) const;

    Size size_;
    std::vector<Glyph> glyphs_;
    std::size_t bitmap_size_; // bytes
    std::int32_t glyph_height_;
};

} // namespace diviva
