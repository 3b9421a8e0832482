/*
 * Turns a typeface into one strip of 256 glyph cells, one per byte code. code_page_character maps
 * each byte to a character or 0. build_bitmap_font then works in two passes. The first renders and
 * measures every cell. The second sizes one coverage image to the summed widths, copies each glyph
 * into its cell and marks the cell bounds on the bottom row.
 */
#include "bitmap_font.h"

#include <algorithm>

namespace skin {

char32_t code_page_character(int code) {
    static constexpr char32_t high_controls[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    // Codes below 0x20, 0x7F and anything outside one byte, negatives included, give 0, which
    // build_bitmap_font turns into an empty cell.
    if (code < 0x20 || code == 0x7F || code > 0xFF) return 0;
    // Only 0x80 ... 0x9F go through the table; every other code from 0x20 to 0xFF stands for the
    // character of the same number.
    if (code >= 0x80 && code < 0xA0) return high_controls[code - 0x80];
    return static_cast<char32_t>(code);
}

BitmapFont build_bitmap_font(const Typeface& face, double pixel_size, int height, int baseline) {
    struct Cell {
        GlyphBitmap glyph;
        int shift = 0; // columns from the cell's left edge to the pen
        int width = 0;
        bool drawn = false;
    };
    // The space's advance is the width of every empty cell: codes without a character and
    // characters the face has no glyph for.
    const int space = face.render(U' ', pixel_size).advance;
    std::vector<Cell> cells(256);
    for (int code = 0; code < 256; ++code) {
        Cell& cell = cells[code];
        const char32_t c = code_page_character(code);
        if (c == 0 || !face.has_glyph(c)) {
            cell.width = space;
            continue;
        }
        cell.glyph = face.render(c, pixel_size);
        cell.drawn = true;
        // A glyph whose ink starts left of the pen, say left = -2, is moved right by 2 so no
        // column falls before the cell's edge.
        cell.shift = std::max(0, -cell.glyph.left);
        // With advance 6, left -2 and 9 columns of ink: shift 2, width max(1, 8, 9) = 9. The floor
        // of 1 keeps every cell in the separator row.
        cell.width = std::max(
            {1, cell.glyph.advance + cell.shift, cell.shift + cell.glyph.left + cell.glyph.width});
    }

    BitmapFont font;
    int total = 0;
    for (const Cell& cell : cells) {
        font.widths.push_back(cell.width);
        total += cell.width;
    }
    font.image.width = total;
    font.image.height = height;
    // The image starts fully transparent, so empty cells and the gaps around glyphs need no
    // writing.
    font.image.coverage.assign(static_cast<std::size_t>(total) * height, 0);
    auto at = [&](int x, int y) -> std::uint8_t& {
        return font.image.coverage[static_cast<std::size_t>(y) * total + x];
    };

    int left = 0;
    for (int code = 0; code < 256; ++code) {
        const Cell& cell = cells[code];
        if (cell.drawn) {
            const GlyphBitmap& g = cell.glyph;
            for (int row = 0; row < g.rows; ++row) {
                // The glyph's top sits `top` rows above the baseline: top 7 and baseline 10 put
                // its first row on y 3.
                const int y = baseline - g.top + row;
                if (y < 0 || y >= height - 1) continue; // never into the separator row
                for (int col = 0; col < g.width; ++col) {
                    const int x = cell.shift + g.left + col;
                    // Ink that would cross into the neighbouring cell is dropped.
                    if (x < 0 || x >= cell.width) continue;
                    at(left + x, y) = g.coverage[static_cast<std::size_t>(row) * g.width + col];
                }
            }
        }
        // The separator alternates with the code's parity, so two neighbouring cells never share a
        // value and each cell's edges can be found from this row alone.
        for (int x = 0; x < cell.width; ++x)
            at(left + x, height - 1) = code % 2 == 0 ? 0 : 255;
        left += cell.width;
    }
    return font;
}

} // namespace skin
