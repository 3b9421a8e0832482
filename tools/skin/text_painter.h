#pragma once

#include "canvas.h"
#include "colour.h"
#include "typeface.h"

#include <string_view>

namespace skin {

enum class Align { Left, Centre, Right };

struct TextStyle {
    const Typeface* face;
    double size;     // pixels per em
    double tracking; // extra pixels after every glyph but the last
    Rgb colour;
    double opacity = 1.0;
};

// Width in pixels of a line of text.
int text_width(const TextStyle& style, std::u32string_view text);

// Draws a line of text with its baseline on row `baseline`, aligned on `x`, glyphs on whole
// pixels. Returns the left edge it started at.
int draw_text(Canvas& canvas, const TextStyle& style, std::u32string_view text, double x,
              int baseline, Align align);

} // namespace skin
