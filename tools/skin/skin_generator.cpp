/*
 * Turns each skin table entry into picture bytes and each font entry into font bytes. draw picks a
 * routine from the entry's name, trying exact band and grid names before prefixes, and checks the
 * result against the table's size. indexed quantizes the drawing to a palette, at most 2 colours
 * for arrows, keeping alpha except for backgrounds. picture_bytes encodes backgrounds opaque and
 * everything else with alpha. Fonts are built from DejaVu typefaces at fixed sizes and baselines,
 * and expand turns an indexed picture back into RGBA for previews.
 */
#include "skin_generator.h"

#include "apic_writer.h"
#include "colour_quantizer.h"
#include "editor/editor_layout.h"
#include "knob_pictures.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace skin {
namespace {

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The frame number at the end of a name such as "pb_12_3".
int frame_of(std::string_view name) {
    // A name with no '_' is parsed whole, since npos + 1 wraps to 0. Any non-digit after the last
    // '_' throws, and an empty tail gives 0. Example: "sw_03_12" gives 12.
    const auto cut = name.rfind('_');
    int frame = 0;
    for (char c : name.substr(cut + 1)) {
        if (c < '0' || c > '9')
            throw std::logic_error("skin: no frame number in " + std::string(name));
        frame = frame * 10 + (c - '0');
    }
    return frame;
}

// The knob family whose pictures include this name, and which of them it is.
bool knob_picture(std::string_view name, KnobFamily& family, int& part) {
    // The table index becomes the KnobFamily value, so knob_families must follow enumerator order.
    // part is 0 for body, 1 for pointer and 2 for focus, and a null focus name is skipped.
    for (int f = 0; f < static_cast<int>(std::size(knob_families)); ++f) {
        const KnobFamilyLook& look = knob_families[f];
        const char* parts[] = {look.body, look.pointer, look.focus};
        for (int p = 0; p < 3; ++p) {
            if (parts[p] != nullptr && name == parts[p]) {
                family = static_cast<KnobFamily>(f);
                part = p;
                return true;
            }
        }
    }
    return false;
}

struct FontDesign {
    const char* file;
    double size;
    int baseline;
};

// font_03 fits the display's 9-row boxes above its baseline; font_04 is the larger one.
FontDesign font_design(std::string_view name) {
    if (name == "font_03") return {"DejaVuSans.ttf", 9.4, 9};
    if (name == "font_04") return {"DejaVuSansCondensed-Bold.ttf", 11.0, 11};
    throw std::logic_error("skin: no design for the font " + std::string(name));
}

} // namespace

// controls_ and bands_ both draw with the same faces_.
SkinGenerator::SkinGenerator() : controls_(faces_), bands_(faces_) {}

bool SkinGenerator::is_background(const SkinPicture& entry) {
    return starts_with(entry.name, "bkg_");
}

int SkinGenerator::palette_limit(const SkinPicture& entry) {
    // Arrow pictures are limited to 2 colours, their outline and fill; all other pictures may use
    // 256.
    return starts_with(entry.name, "arw_") ? 2 : 256;
}

std::unique_ptr<Canvas> SkinGenerator::draw(const SkinPicture& entry) const {
    const std::string_view name = entry.name;
    std::unique_ptr<Canvas> canvas;
    KnobFamily family{};
    int part = 0;
    // Exact names are tested before prefixes, and "pb_19_" must be tested before the "pb_1"
    // catch-all, which also matches it.
    if (name == editor_bands[0].picture)
        canvas = bands_.top_band();
    else if (name == editor_bands[1].picture)
        canvas = bands_.delay_band(1);
    else if (name == editor_bands[2].picture)
        canvas = bands_.main_band();
    else if (name == editor_bands[3].picture)
        canvas = bands_.delay_band(2);
    else if (name == single_line_band_picture)
        canvas = bands_.single_line_band();
    else if (starts_with(name, "arw_"))
        canvas = draw_drag_arrows(entry.width, entry.origin_x);
    else if (knob_picture(name, family, part))
        canvas = part == 0   ? draw_knob_body(family)
                 : part == 1 ? draw_knob_pointer(family)
                             : draw_knob_focus(family);
    else if (starts_with(name, "pb_53_"))
        canvas = controls_.panel_button(frame_of(name));
    else if (starts_with(name, "pb_19_"))
        canvas = controls_.bank_button(false, frame_of(name) / 4.0);
    else if (starts_with(name, "pb_20_"))
        canvas = controls_.bank_button(true, frame_of(name) / 4.0);
    else if (starts_with(name, "pb_1")) {
        // The two digits after "pb_" minus 10 give the number, so "pb_14_0" gives 4 + 10 - 10 = 4.
        const int number = (name[4] - '0') + 10 * (name[3] - '0') - 10; // pb_11 shows 1
        // frame / 4.0 maps frames 0 to 4 onto 0 to 1, so frame 2 gives 0.5.
        canvas = controls_.memory_button(number, frame_of(name) / 4.0);
    } else if (starts_with(name, "ff_04_"))
        canvas = controls_.lamp_toggle(frame_of(name) / 4.0);
    else if (starts_with(name, "ff_05_"))
        canvas = controls_.mode_slider(frame_of(name) / 4.0);
    else if (name == filter_type_grid.body)
        canvas = controls_.filter_type_body();
    else if (starts_with(name, "sw_03_"))
        canvas = controls_.filter_type_position(frame_of(name));
    else if (name == lfo_waveform_grid.body)
        canvas = controls_.waveform_body();
    else if (starts_with(name, "sw_04_"))
        canvas = controls_.waveform_position(frame_of(name));
    else if (starts_with(name, "sp_02_up_"))
        canvas = controls_.spin_arrow(true, frame_of(name) == 1);
    else if (starts_with(name, "sp_02_dwn_"))
        canvas = controls_.spin_arrow(false, frame_of(name) == 1);
    else if (starts_with(name, "sp_02_hnd_"))
        canvas = controls_.spin_handle(frame_of(name) == 1);
    else if (starts_with(name, "tl_01_"))
        canvas = draw_light(frame_of(name) == 1);
    else
        throw std::logic_error("skin: nothing draws " + std::string(name));

    // Every drawing must match the table's width and height exactly, or a logic_error names the
    // picture.
    if (canvas->width() != entry.width || canvas->height() != entry.height)
        throw std::logic_error("skin: " + std::string(name) + " drawn at the wrong size");
    return canvas;
}

IndexedImage SkinGenerator::indexed(const SkinPicture& entry) const {
    // The third argument is false only for backgrounds, which are quantized without alpha.
    return quantize(draw(entry)->image(), palette_limit(entry), !is_background(entry));
}

std::vector<std::uint8_t> SkinGenerator::picture_bytes(const SkinPicture& entry) const {
    const IndexedImage image = indexed(entry);
    return is_background(entry) ? encode_opaque_picture(image) : encode_alpha_picture(image);
}

BitmapFont SkinGenerator::font(const SkinFont& entry) const {
    const FontDesign design = font_design(entry.name);
    const Typeface face(dejavu_path(design.file));
    // The typeface is loaded from its file on each call.
    return build_bitmap_font(face, design.size, entry.height, design.baseline);
}

std::vector<std::uint8_t> SkinGenerator::font_bytes(const SkinFont& entry) const {
    return encode_unicolor_font(font(entry).image);
}

RgbaImage expand(const IndexedImage& image) {
    RgbaImage out(image.width, image.height);
    for (std::size_t i = 0; i < image.indices.size(); ++i) {
        // Opaque pictures carry no alpha bytes, so every pixel gets 255. The top byte of the
        // 0x00RRGGBB palette entries is free to take the alpha.
        const std::uint32_t alpha = image.alpha.empty() ? 255 : image.alpha[i];
        out.pixels[i] = (alpha << 24) | image.palette[image.indices[i]];
    }
    return out;
}

} // namespace skin
