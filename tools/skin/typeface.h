#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace skin {

// One glyph rasterised by FreeType: coverage bytes, placed relative to the pen on the baseline.
struct GlyphBitmap {
    int left = 0; // columns from the pen to the bitmap's first column
    int top = 0;  // rows from the baseline up to the bitmap's first row
    int width = 0;
    int rows = 0;
    int advance = 0; // whole pixels
    std::vector<std::uint8_t> coverage;
};

// A font file opened with FreeType; glyphs come out grey-scale anti-aliased with light hinting,
// which keeps small text crisp on the pixel rows without distorting its shapes.
class Typeface {
public:
    explicit Typeface(const std::string& path);
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    bool has_glyph(char32_t code) const;
    GlyphBitmap render(char32_t code, double pixel_size) const;
    // Extra advance between two glyphs, whole pixels.
    int kerning(char32_t left, char32_t right, double pixel_size) const;

private:
    void set_size(double pixel_size) const;

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    mutable double size_ = 0;
};

// The DejaVu files of Debian's fonts-dejavu-core and fonts-dejavu-extra (the condensed cut).
std::string dejavu_path(const std::string& file_name);

} // namespace skin
