/*
 * Wraps one FreeType library and one face for each Typeface. The constructor opens both and the
 * destructor releases both. render and kerning set the face's pixel size before asking FreeType
 * for anything. The last size is cached, so repeated calls at one size skip FT_Set_Char_Size.
 */
#include "typeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace skin {

Typeface::Typeface(const std::string& path) {
    if (FT_Init_FreeType(&library_) != 0)
        throw std::runtime_error("skin::Typeface : cannot start FreeType.");
    if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
        // The library is released here because the destructor does not run when the constructor
        // throws.
        FT_Done_FreeType(library_);
        throw std::runtime_error("skin::Typeface : cannot open the font " + path + ".");
    }
}

Typeface::~Typeface() {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

void Typeface::set_size(double pixel_size) const {
    // The cache starts at 0, so the first call with any nonzero size always sets the size.
    if (pixel_size == size_) return;
    // FreeType takes 26.6 fixed point, and at 72 dpi points equal pixels: 7.5 pixels becomes 480.
    const auto size = static_cast<FT_F26Dot6>(std::lround(pixel_size * 64));
    if (FT_Set_Char_Size(face_, 0, size, 72, 72) != 0)
        throw std::runtime_error("skin::Typeface::set_size() : size refused.");
    size_ = pixel_size;
}

bool Typeface::has_glyph(char32_t code) const {
    return FT_Get_Char_Index(face_, code) != 0;
}

GlyphBitmap Typeface::render(char32_t code, double pixel_size) const {
    set_size(pixel_size);
    if (FT_Load_Char(face_, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
        throw std::runtime_error("skin::Typeface::render() : cannot render a glyph.");
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // A glyph with no rows, such as a space, need not be grey-scale, so only a non-empty bitmap is
    // checked.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0)
        throw std::runtime_error("skin::Typeface::render() : not a grey-scale glyph.");
    GlyphBitmap glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    // The advance is 26.6 fixed point; adding 32 before shifting by 6 rounds to the nearest pixel:
    // 490 (7.66) gives 522 >> 6 = 8.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
    // FreeType rows are `pitch` bytes apart, which can exceed the width; coverage is packed with a
    // stride of exactly `width`.
    for (int y = 0; y < glyph.rows; ++y)
        for (int x = 0; x < glyph.width; ++x)
            glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x] =
                bitmap.buffer[y * bitmap.pitch + x];
    return glyph;
}

int Typeface::kerning(char32_t left, char32_t right, double pixel_size) const {
    // A face without kerning answers 0 without changing the size.
    if (!FT_HAS_KERNING(face_)) return 0;
    set_size(pixel_size);
    FT_Vector delta{};
    // A failed kerning lookup gives 0 rather than throwing.
    if (FT_Get_Kerning(face_, FT_Get_Char_Index(face_, left), FT_Get_Char_Index(face_, right),
                       FT_KERNING_DEFAULT, &delta) != 0)
        return 0;
    return static_cast<int>((delta.x + 32) >> 6);
}

std::string dejavu_path(const std::string& file_name) {
    return "/usr/share/fonts/truetype/dejavu/" + file_name;
}

} // namespace skin
