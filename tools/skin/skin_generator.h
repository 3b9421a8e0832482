#pragma once

#include "band_pictures.h"
#include "bitmap_font.h"
#include "canvas.h"
#include "control_pictures.h"
#include "editor/skin_table.h"
#include "rgba_image.h"
#include "skin_look.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace skin {

// Draws every picture and font of the skin table and turns it into its "APIC" bytes.
class SkinGenerator {
public:
    SkinGenerator();

    // The picture as drawn, before it is reduced to a palette.
    std::unique_ptr<Canvas> draw(const SkinPicture& entry) const;
    // The picture reduced to its palette: opaque for the background bands, with alpha otherwise.
    IndexedImage indexed(const SkinPicture& entry) const;
    std::vector<std::uint8_t> picture_bytes(const SkinPicture& entry) const;

    BitmapFont font(const SkinFont& entry) const;
    std::vector<std::uint8_t> font_bytes(const SkinFont& entry) const;

    static bool is_background(const SkinPicture& entry);
    // The largest palette a picture may use: the drag arrows keep to two colours.
    static int palette_limit(const SkinPicture& entry);

private:
    SkinTypefaces faces_;
    ControlPictures controls_;
    BandPictures bands_;
};

// Turns an indexed picture back into straight-alpha pixels (opaque when it has no alpha).
RgbaImage expand(const IndexedImage& image);

} // namespace skin
