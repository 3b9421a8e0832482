/*
 * Lays out and draws one line of text. walk moves a pen through the glyphs, adding each advance,
 * plus tracking and kerning between neighbours. text_width and draw_text both use it, so the
 * measured width and the drawn glyphs come from the same pen positions.
 */
#include "text_painter.h"

#include <cmath>

namespace skin {
namespace {

// Pen positions of every glyph, from 0.
template <typename Visit>
double walk(const TextStyle& style, std::u32string_view text, Visit visit) {
    double pen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const GlyphBitmap glyph = style.face->render(text[i], style.size);
        // Each glyph lands on the pen rounded to a whole pixel, but the pen keeps its fraction, so
        // rounding errors never add up.
        visit(glyph, static_cast<int>(std::lround(pen)));
        pen += glyph.advance;
        if (i + 1 < text.size())
            pen += style.tracking + style.face->kerning(text[i], text[i + 1], style.size);
    }
    return pen;
}

} // namespace

int text_width(const TextStyle& style, std::u32string_view text) {
    return static_cast<int>(std::lround(walk(style, text, [](const GlyphBitmap&, int) {})));
}

int draw_text(Canvas& canvas, const TextStyle& style, std::u32string_view text, double x,
              int baseline, Align align) {
    const int width = text_width(style, text);
    double left = x;
    // Centre example: x = 100 and width 41 give left 79.5, and lround makes the origin 80.
    if (align == Align::Centre) left = x - width / 2.0;
    if (align == Align::Right) left = x - width;
    const int origin = static_cast<int>(std::lround(left));
    walk(style, text, [&](const GlyphBitmap& glyph, int pen) {
        canvas.blend_mask(origin + pen + glyph.left, baseline - glyph.top, glyph.width, glyph.rows,
                          glyph.coverage.data(), glyph.width, style.colour, style.opacity);
    });
    return origin;
}

} // namespace skin
