/*
 * Checks the pictures and fonts produced by skin::SkinGenerator by reading their bytes back with
 * apic_bytes.h. It covers header fields, palette and pixel layout, transparent corners on round
 * pictures, distinct animation frames, byte-for-byte repeatability, lit knob scale ends on the
 * background bands, and font glyph strips. One shared generator serves most tests, and each
 * picture's bytes are generated once and cached by name. The writer tests encode small hand-built
 * images and compare every resulting byte.
 */
#include "apic_bytes.h"
#include "skin/apic_writer.h"
#include "skin/knob_pictures.h"
#include "skin/skin_entries.h"
#include "skin/skin_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <string_view>

namespace {

using skin_test::ApicFields;
using skin_test::fields_of;

// A function-local static, built on first call and shared by every test after that.
const skin::SkinGenerator& generator() {
    static const skin::SkinGenerator g;
    return g;
}

// std::less<> lets a string_view look up the cache without building a std::string. Bytes are
// generated only on the first request for a name, and the returned reference stays valid because
// std::map nodes do not move when others are inserted.
const std::vector<std::uint8_t>& picture_bytes(std::string_view name) {
    static std::map<std::string, std::vector<std::uint8_t>, std::less<>> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.emplace(std::string(name), generator().picture_bytes(skin::find_picture(name)))
                 .first;
    return it->second;
}

// Kind 1 pictures store a palette index followed by an alpha byte for each pixel; the other
// picture kinds store the index alone.
int bytes_per_pixel(const ApicFields& f) {
    return f.kind == 1 ? 2 : 1;
}

// Pixel (x, y) of a generated picture as straight-alpha 0xAARRGGBB.
std::uint32_t pixel(std::string_view name, int x, int y) {
    const std::vector<std::uint8_t>& b = picture_bytes(name);
    const ApicFields f = fields_of(b);
    // Pixels follow pixel_offset row by row, each taking bytes_per_pixel bytes.
    const std::size_t at =
        f.pixel_offset + (static_cast<std::size_t>(y) * f.width + x) * bytes_per_pixel(f);
    // Palette entries are four bytes, read little-endian and masked to 24 bits, which gives
    // 0xRRGGBB from the blue, green, red byte order.
    const std::uint32_t rgb = skin_test::word_at(b, f.palette_offset + 4u * b[at]) & 0xFFFFFF;
    // Kind 0 pictures carry no alpha byte, so they read as fully opaque.
    const std::uint32_t alpha = f.kind == 1 ? b[at + 1] : 255;
    return alpha << 24 | rgb;
}

// Weights red, green and blue 3:6:1 out of 10: white gives (765 + 1530 + 255) / 10 = 255, and pure
// red gives 765 / 10 = 76.
int luminance(std::uint32_t argb) {
    return static_cast<int>((((argb >> 16) & 0xFF) * 3 + ((argb >> 8) & 0xFF) * 6 + (argb & 0xFF)) /
                            10);
}

// Expects a 36-byte header with the palette directly after it, followed by pixels sized exactly
// width * height * bytes_per_pixel. Backgrounds must be kind 0 and all other entries kind 1. Only
// the index byte of each pixel is checked against palette_count; the alpha bytes are stepped over.
TEST(SkinPictures, EveryEntryHasItsTableSizeAndAUsablePalette) {
    for (const SkinPicture& entry : skin_pictures) {
        SCOPED_TRACE(entry.name);
        const std::vector<std::uint8_t>& b = picture_bytes(entry.name);
        ASSERT_GE(b.size(), 36u);
        const ApicFields f = fields_of(b);
        EXPECT_NE(f.valid, 0);
        EXPECT_EQ(f.header_size, 36);
        EXPECT_EQ(f.kind, skin::SkinGenerator::is_background(entry) ? 0 : 1);
        EXPECT_EQ(f.bits, 8);
        EXPECT_EQ(f.width, entry.width);
        EXPECT_EQ(f.height, entry.height);
        EXPECT_GE(f.palette_count, 1);
        EXPECT_LE(f.palette_count, skin::SkinGenerator::palette_limit(entry));
        EXPECT_EQ(f.palette_offset, 36u);
        ASSERT_EQ(f.pixel_offset, 36u + 4u * static_cast<std::uint32_t>(f.palette_count));
        ASSERT_EQ(b.size(), f.pixel_offset +
                                static_cast<std::size_t>(f.width) * f.height * bytes_per_pixel(f));
        for (std::size_t at = f.pixel_offset; at < b.size(); at += bytes_per_pixel(f))
            ASSERT_LT(b[at], f.palette_count)
                << "pixel " << (at - f.pixel_offset) / bytes_per_pixel(f);
    }
}

TEST(SkinPictures, RoundPicturesLeaveTheirCornersToThePanel) {
    struct Round {
        const char* name;
        bool covers_centre; // the drag arrows leave the knob's centre free
    };
    const Round pictures[] = {{"kn_05", true},   {"kn_06", true},     {"kn_07", true},
                              {"kn_08", true},   {"kn_08_spn", true}, {"tl_01_0", true},
                              {"tl_01_1", true}, {"arw_05", false},   {"arw_06", false},
                              {"arw_07", false}};
    for (const Round& round : pictures) {
        SCOPED_TRACE(round.name);
        const SkinPicture& p = skin::find_picture(round.name);
        for (auto [x, y] :
             {std::pair{0, 0}, {p.width - 1, 0}, {0, p.height - 1}, {p.width - 1, p.height - 1}})
            EXPECT_EQ(pixel(round.name, x, y) >> 24, 0u) << x << "," << y;
        // The pixel at the picture's origin has nonzero alpha exactly when the picture should
        // cover the knob centre.
        EXPECT_EQ(pixel(round.name, p.origin_x, p.origin_y) >> 24 > 0, round.covers_centre);
    }
}

TEST(SkinPictures, AnimationFramesAllDiffer) {
    const std::vector<std::string> families = {"pb_11", "pb_12", "pb_13", "pb_14",
                                               "pb_15", "pb_16", "pb_17", "pb_18",
                                               "pb_19", "pb_20", "ff_04", "ff_05"};
    // The push button and flip-flop families have five frames each, and every pair must differ;
    // the two-frame families below are compared once.
    for (const std::string& family : families) {
        SCOPED_TRACE(family);
        for (int a = 0; a < 5; ++a)
            for (int b = a + 1; b < 5; ++b)
                EXPECT_NE(picture_bytes(family + "_" + std::to_string(a)),
                          picture_bytes(family + "_" + std::to_string(b)))
                    << a << " and " << b;
    }
    for (const char* family : {"pb_53", "sp_02_up", "sp_02_dwn", "sp_02_hnd", "tl_01"}) {
        SCOPED_TRACE(family);
        EXPECT_NE(picture_bytes(std::string(family) + "_0"),
                  picture_bytes(std::string(family) + "_1"));
    }
}

TEST(SkinPictures, MemoryButtonsCanBeToldApart) {
    // Each memory button carries its number: no two of them look alike at rest.
    for (int a = 11; a <= 18; ++a)
        for (int b = a + 1; b <= 18; ++b)
            EXPECT_NE(picture_bytes("pb_" + std::to_string(a) + "_0"),
                      picture_bytes("pb_" + std::to_string(b) + "_0"))
                << a << " and " << b;
}

// A second, freshly built generator must reproduce every picture and font byte for byte.
TEST(SkinPictures, GeneratingAgainGivesTheSameBytes) {
    const skin::SkinGenerator again;
    for (const SkinPicture& entry : skin_pictures) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(again.picture_bytes(entry), picture_bytes(entry.name));
    }
    for (const SkinFont& entry : skin_fonts) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(again.font_bytes(entry), generator().font_bytes(entry));
    }
}

// Every knob stands on the scale printed for it: both end dots of its scale are lit in the
// band behind it, where the knob's own centre says they are.
TEST(SkinBackgrounds, EveryKnobStandsOnItsScale) {
    struct Knob {
        LayoutGroup group;
        KnobFamily family;
        LayoutPoint centre;
    };
    std::vector<Knob> knobs;
    for (int tap = 1; tap <= 4; ++tap)
        for (const KnobPlace& k : tap_knobs)
            knobs.push_back({tap_group(tap), k.family, k.centre});
    for (int line = 1; line <= 2; ++line)
        for (const KnobPlace& k : delay_line_knobs)
            knobs.push_back({delay_line_group(line), k.family, k.centre});
    for (const MiscKnobPlace* k :
         {&predelay_level_knob, &feedback_separation_knob, &fade_time_knob})
        knobs.push_back({k->group, k->family, k->centre});
    knobs.push_back({LayoutGroup::ParamLfo, KnobFamily::Small, lfo_period_knob_centre});
    knobs.push_back({LayoutGroup::ParamLfo, KnobFamily::Small, lfo_depth_knob_centre});

    for (const Knob& k : knobs) {
        // in_window turns the group-local centre into window coordinates.
        const LayoutPoint centre = in_window(k.group, k.centre);
        // The band under the knob, and the knob's centre in it.
        int top = 0;
        std::size_t band = 0;
        // Subtracts band heights until centre.y falls inside a band, leaving top as that band's
        // top edge.
        while (centre.y >= top + editor_bands[band].height)
            top += editor_bands[band++].height;
        SCOPED_TRACE(std::string(editor_bands[band].picture) + " knob at " +
                     std::to_string(centre.x) + "," + std::to_string(centre.y));
        // r is the radius of the printed scale for this knob family.
        const double r = skin::knob_geometry(k.family).scale;
        for (double value : {0.0, 1.0}) {
            // The angle is a fraction of a full turn, start + span * value, so values 0 and 1 give
            // the scale's two end dots.
            const double a = 2 * std::numbers::pi * (knob_angle_start + knob_angle_span * value);
            const double x = centre.x + 0.5 + r * std::cos(a);
            // Adding 0.5 aims at the pixel centre, and subtracting top moves into band
            // coordinates. The sine is subtracted because picture rows grow downward.
            const double y = centre.y - top + 0.5 - r * std::sin(a);
            int brightest = 0;
            // Checks the 2 by 2 block at int(x) and int(x) + 1 in each direction, so x = 10.3
            // looks at columns 10 and 11; rounding cannot miss a dot straddling two pixels.
            for (int dy = -1; dy <= 0; ++dy)
                for (int dx = -1; dx <= 0; ++dx)
                    brightest = std::max(brightest, luminance(pixel(editor_bands[band].picture,
                                                                    static_cast<int>(x) + dx + 1,
                                                                    static_cast<int>(y) + dy + 1)));
            EXPECT_GT(brightest, 90) << "no scale end at value " << value;
        }
    }
}

// The single-line band picture stands in for the last band, so it must have that band's height.
TEST(SkinBackgrounds, TheBandsFillTheWindowWidthAtTheirHeights) {
    int total = 0;
    for (const LayoutBand& band : editor_bands) {
        SCOPED_TRACE(band.picture);
        const ApicFields f = fields_of(picture_bytes(band.picture));
        EXPECT_EQ(f.width, editor_size.width);
        EXPECT_EQ(f.height, band.height);
        total += f.height;
    }
    EXPECT_EQ(total, editor_size.height);
    const ApicFields single = fields_of(picture_bytes(single_line_band_picture));
    EXPECT_EQ(single.height, editor_bands[last_band_index].height);
}

struct FontGlyphs {
    ApicFields fields;
    std::vector<int> starts;
    std::vector<int> widths;
};

// Fonts store one byte per pixel, and the bottom row marks the glyph spans: a glyph starts
// wherever a bottom-row byte differs from the one to its left. A bottom row of 0, 0, 255, 255,
// 255, 0 gives starts {0, 2, 5} and widths {2, 3, 1}.
FontGlyphs glyphs_of(const std::vector<std::uint8_t>& b) {
    FontGlyphs g{fields_of(b), {}, {}};
    const std::size_t bottom =
        g.fields.pixel_offset + static_cast<std::size_t>(g.fields.height - 1) * g.fields.width;
    for (int x = 0; x < g.fields.width; ++x) {
        if (x == 0 || b[bottom + x] != b[bottom + x - 1]) {
            g.starts.push_back(x);
            g.widths.push_back(0);
        }
        ++g.widths.back();
    }
    return g;
}

// Reports whether any nonzero byte lies in the glyph's columns, in rows from from_row up to, but
// not including, to_row. Glyphs are indexed directly by character code.
bool has_ink(const std::vector<std::uint8_t>& b, const FontGlyphs& g, int code, int from_row,
             int to_row) {
    for (int y = from_row; y < to_row; ++y)
        for (int x = 0; x < g.widths[code]; ++x)
            if (b[g.fields.pixel_offset + static_cast<std::size_t>(y) * g.fields.width +
                  g.starts[code] + x] > 0)
                return true;
    return false;
}

// A font has kind 2, no bits, no palette and pixels at offset 36, with exactly one byte per pixel
// and 256 glyph spans.
TEST(SkinFonts, HoldAllGlyphsAtTheirTableHeight) {
    for (const SkinFont& entry : skin_fonts) {
        SCOPED_TRACE(entry.name);
        const std::vector<std::uint8_t> b = generator().font_bytes(entry);
        const FontGlyphs g = glyphs_of(b);
        EXPECT_NE(g.fields.valid, 0);
        EXPECT_EQ(g.fields.header_size, 36);
        EXPECT_EQ(g.fields.kind, 2);
        EXPECT_EQ(g.fields.bits, 0);
        EXPECT_EQ(g.fields.palette_count, 0);
        EXPECT_EQ(g.fields.palette_offset, 0u);
        EXPECT_EQ(g.fields.pixel_offset, 36u);
        EXPECT_EQ(g.fields.height, entry.height);
        EXPECT_EQ(b.size(), 36u + static_cast<std::size_t>(g.fields.width) * g.fields.height);
        EXPECT_EQ(g.starts.size(), 256u);
    }
}

TEST(SkinFonts, PrintableCharactersHaveInkAndTheSpaceNone) {
    for (const SkinFont& entry : skin_fonts) {
        SCOPED_TRACE(entry.name);
        const std::vector<std::uint8_t> b = generator().font_bytes(entry);
        const FontGlyphs g = glyphs_of(b);
        ASSERT_EQ(g.starts.size(), 256u);
        // The bottom row is left out because it holds the span markers, not ink.
        const int rows = g.fields.height - 1;
        for (int code = 33; code < 127; ++code)
            EXPECT_TRUE(has_ink(b, g, code, 0, rows)) << code;
        // Four codes above 127 must also carry ink.
        for (int code : {0xC9, 0xE9, 0xFC, 0x80})
            EXPECT_TRUE(has_ink(b, g, code, 0, rows)) << code;
        EXPECT_FALSE(has_ink(b, g, ' ', 0, rows));
        // The space has no ink but still needs a nonzero width to advance the text.
        EXPECT_GT(g.widths[' '], 0);
    }
}

TEST(SkinFonts, DigitsShareOneWidth) {
    // A changing value must not make the text around it jump.
    for (const SkinFont& entry : skin_fonts) {
        SCOPED_TRACE(entry.name);
        const FontGlyphs g = glyphs_of(generator().font_bytes(entry));
        ASSERT_EQ(g.starts.size(), 256u);
        for (int code = '1'; code <= '9'; ++code)
            EXPECT_EQ(g.widths[code], g.widths['0']) << code;
    }
}

TEST(SkinFonts, ValuesFitTheDisplaysNineRowBoxes) {
    // The value, unit and LFO boxes are nine rows high: what they show must lie in the small
    // font's first nine rows.
    const std::vector<std::uint8_t> b = generator().font_bytes(skin_fonts[0]);
    const FontGlyphs g = glyphs_of(b);
    ASSERT_EQ(g.starts.size(), 256u);
    for (unsigned char c : std::string("0123456789.-+%HzdBmsLRMidbeato")) {
        EXPECT_TRUE(has_ink(b, g, c, 0, 9)) << c;
        // Rows from 9 down to the marker row must stay empty for each of these characters.
        EXPECT_FALSE(has_ink(b, g, c, 9, g.fields.height - 1)) << c;
    }
}

TEST(ApicWriter, LaysOutEachKindAsTheEditorReadsIt) {
    // A 2 by 1 image with palette {0x112233, 0xAABBCC}, indices {1, 0} and alpha {255, 7}.
    // Clearing alpha turns the same image into the opaque case; the font is 3 by 2 with raw bytes.
    skin::IndexedImage picture{2, 1, {0x112233, 0xAABBCC}, {1, 0}, {255, 7}};
    const std::vector<std::uint8_t> alpha = skin::encode_alpha_picture(picture);
    picture.alpha.clear();
    const std::vector<std::uint8_t> opaque = skin::encode_opaque_picture(picture);
    const std::vector<std::uint8_t> font =
        skin::encode_unicolor_font({3, 2, {0, 9, 200, 0, 0, 255}});

    struct Case {
        const char* what;
        const std::vector<std::uint8_t>& bytes;
        std::int32_t kind, bits, width, height, palette_count;
        std::vector<std::uint8_t> pixels;
    };
    // The alpha kind interleaves each index with its alpha, giving {1, 255, 0, 7}. The opaque kind
    // writes the indices alone, and the font copies its bytes unchanged with no palette.
    const Case cases[] = {
        {"alpha", alpha, 1, 8, 2, 1, 2, {1, 255, 0, 7}},
        {"opaque", opaque, 0, 8, 2, 1, 2, {1, 0}},
        {"font", font, 2, 0, 3, 2, 0, {0, 9, 200, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ApicFields f = fields_of(c.bytes);
        EXPECT_EQ(f.valid, 1);
        EXPECT_EQ(f.header_size, 36);
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.bits, c.bits);
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.height, c.height);
        EXPECT_EQ(f.palette_count, c.palette_count);
        ASSERT_EQ(c.bytes.size(), f.pixel_offset + c.pixels.size());
        EXPECT_EQ(std::vector<std::uint8_t>(c.bytes.begin() + f.pixel_offset, c.bytes.end()),
                  c.pixels);
        if (c.palette_count > 0) {
            // Blue, green, red, then a byte drawing ignores.
            EXPECT_EQ(skin_test::word_at(c.bytes, f.palette_offset), 0x112233u);
            EXPECT_EQ(c.bytes[f.palette_offset + 4], 0xCC);
            EXPECT_EQ(c.bytes[f.palette_offset + 6], 0xAA);
        }
    }
}

TEST(ApicWriter, RefusesAnIndexPastThePalette) {
    // Index 1 points past a one-entry palette, so encoding must throw.
    const skin::IndexedImage broken{1, 1, {0x000000}, {1}, {}};
    EXPECT_THROW(skin::encode_opaque_picture(broken), std::invalid_argument);
}

} // namespace
