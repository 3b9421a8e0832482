#pragma once

#include "rgba_image.h"
#include "typeface.h"

#include <vector>

namespace skin {

// The character a byte stands for in the editor's texts (Windows code page 1252), or 0 for
// the control codes and the five codes that page leaves empty.
char32_t code_page_character(int code);

struct BitmapFont {
    CoverageImage image;
    std::vector<int> widths; // one per code, 0 ... 255
};

// All 256 glyphs side by side, each in a cell as wide as its advance (widened where ink
// overhangs), drawn with the baseline on row `baseline`; the last row is the separator that
// tells the cells apart: 0 under even codes, 255 under odd ones. Codes without a character get
// an empty cell as wide as a space.
BitmapFont build_bitmap_font(const Typeface& face, double pixel_size, int height, int baseline);

} // namespace skin
