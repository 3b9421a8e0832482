/*
 * Builds the glyph table from the bitmap's separator row, measures text and places a line by its
 * alignment, then cuts each glyph to the part lying in both box and area before handing it to the
 * subclass's draw_glyph. clip_glyph further cuts such a piece to the drawable bitmap and to the
 * target.
 */
#include "gui/font_interface.h"

#include <algorithm>
#include <cstring>

namespace diviva {

namespace {

// A box reaching far left or up puts its area beyond any target: such offsets stay beyond.
std::int32_t to_target(std::int64_t offset) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(offset, 0x7fffffff));
}

} // namespace

// Negative sizes count as 0 in bitmap_size_, and glyph_height_ leaves out the separator row.
FontInterface::FontInterface(Size size, const std::uint8_t* pixels, int bytes_per_pixel)
    : size_(size), bitmap_size_(static_cast<std::size_t>(std::max(size.width, 0)) *
                                static_cast<std::size_t>(std::max(size.height, 0)) *
                                static_cast<std::size_t>(bytes_per_pixel)),
      glyph_height_(size.height - 1) {
    // An empty bitmap gives no glyphs, so every character then measures and draws nothing.
    if (size.width <= 0 || size.height <= 0) return;
    const auto step = static_cast<std::size_t>(bytes_per_pixel);
    const std::uint8_t* separator = pixels + static_cast<std::size_t>(size.height - 1) *
                                                 static_cast<std::size_t>(size.width) * step;
    std::int32_t start = 0;
    // A new glyph starts wherever a separator pixel differs from its left neighbour: separator
    // values A A B B B A give glyphs {2, 0}, {3, 2} and {1, 5}, for codes 0, 1 and 2.
    for (std::int32_t col = 1; col < size.width; ++col) {
        const std::uint8_t* here = separator + static_cast<std::size_t>(col) * step;
        if (std::memcmp(here, here - step, step) != 0) {
            glyphs_.push_back({col - start, start});
            start = col;
        }
    }
    // The last glyph runs to the right edge, so every glyph is at least one column wide.
    glyphs_.push_back({size.width - start, start});
}

std::int64_t FontInterface::text_width(std::string_view text) const {
    std::int64_t total = 0;
    for (const char ch : text) {
        const auto code = static_cast<unsigned char>(ch);
        if (code < glyphs_.size()) total += glyphs_[code].width;
    }
    return total;
}

void FontInterface::draw_text(const Box& box, const DrawTarget& target,
                              const TextLayout& layout) const {
    // Only the glyph rows exist, so a taller area draws nothing more.
    const std::int32_t rows = std::min(layout.height, glyph_height_);
    const Box visible = intersect(box, Box{0, 0, layout.width, rows});
    if (visible.is_empty()) return;

    // Measured from the area's left edge whatever the box, so that a line drawn in pieces
    // lines up.
    std::int64_t pen = 0;
    if (layout.alignment != TextLayout::AlignLeft) {
        const std::int64_t room = layout.width - text_width(layout.text);
        // With area width 100 and text width 40, pen starts at 30 centred and at 60 right-aligned;
        // text wider than the area starts left of 0 and loses its beginning.
        pen = layout.alignment == TextLayout::AlignCentre ? room / 2 : room;
    }
    for (const char ch : layout.text) {
        // Glyph widths are positive, so every later glyph would lie further right too.
        if (pen >= visible.right) break;
        const auto code = static_cast<unsigned char>(ch);
        if (code >= glyphs_.size()) continue;
        const Glyph& g = glyphs_[code];
        const std::int64_t first = std::max<std::int64_t>(pen, visible.left);
        const std::int64_t last = std::min<std::int64_t>(pen + g.width, visible.right);
        if (first < last) {
            // first and last lie in the visible columns, so everything fits in 32 bits.
            const auto skip = static_cast<std::int32_t>(first - pen);
            const Box src{g.start + skip, visible.top,
                          g.start + skip + static_cast<std::int32_t>(last - first), visible.bottom};
            const Point dst{to_target(first - box.left),
                            to_target(std::int64_t{visible.top} - box.top)};
            draw_glyph(src, dst, layout.colour, target);
        }
        pen += g.width;
    }
}

bool FontInterface::clip_glyph(Box& src, Point& dst, const DrawTarget& target) const {
    if (target.is_empty()) return false;
    const Box drawable{0, 0, size_.width, glyph_height_};
    const Box inside = intersect(src, drawable);
    if (inside.is_empty()) return false;
    // Where the drawable part lands, then what of it the target holds.
    std::int64_t x = std::int64_t{dst.x} + (std::int64_t{inside.left} - src.left);
    std::int64_t y = std::int64_t{dst.y} + (std::int64_t{inside.top} - src.top);
    // Columns or rows landing before the target's start are dropped from src, and right and bottom
    // are cut to what the target holds: inside 10..20 landing at x = -3 in a target 5 wide gives
    // src 13..18 at x = 0.
    std::int64_t left = inside.left, top = inside.top, right = inside.right, bottom = inside.bottom;
    if (x < 0) left -= x, x = 0;
    if (y < 0) top -= y, y = 0;
    right = std::min<std::int64_t>(right, left + (target.width - x));
    bottom = std::min<std::int64_t>(bottom, top + (target.height - y));
    if (left >= right || top >= bottom) return false;
    src = {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
           static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
    dst = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
    return true;
}

} // namespace diviva
