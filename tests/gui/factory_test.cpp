/*
 * Tests that the picture and font factories choose a concrete class from an APIC image's kind and
 * depth, and return null for images that are malformed, truncated or missing. ApicImage builds the
 * byte image from editable header fields. Each refusal case first checks that the untouched image
 * is accepted, so a null result comes from the one spoiled field alone.
 */
#include "gui/alpha_pic_data24.h"
#include "gui/alpha_pic_data8.h"
#include "gui/font_factory.h"
#include "gui/multicolor_font.h"
#include "gui/pic_data24.h"
#include "gui/pic_data8.h"
#include "gui/pic_data_factory.h"
#include "gui/unicolor_font.h"
#include "gui_fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace diviva;
using gui_test::ApicImage;

namespace {

// A 3 by 2 picture of the given kind and depth, every pixel naming palette entry 1.
ApicImage picture(std::int32_t kind, std::int32_t bits) {
    // Six pixels (3 × 2) of 4 bytes at 24 bits, 1 byte for kind 0 at 8 bits and 2 bytes for kind 1
    // at 8 bits. The first byte is 1 and the rest 0xff. Kind 1 at 8 bits gives 01 FF repeated six
    // times, and index 1 is inside the two-entry palette.
    ApicImage img;
    img.kind = kind;
    img.bits_per_pixel = bits;
    img.width = 3;
    img.height = 2;
    int bytes = 4;
    if (bits == 8) {
        img.palette = {0x000000, 0x102030};
        bytes = kind == 0 ? 1 : 2;
    }
    for (int i = 0; i < 6; ++i)
        for (int b = 0; b < bytes; ++b)
            img.pixels.push_back(b == 0 ? 1 : 0xff);
    return img;
}

std::unique_ptr<PicDataInterface> make_picture(const ApicImage& img) {
    const std::vector<std::uint8_t> bytes = img.bytes();
    return PicDataFactory::instance().create(std::span<const std::uint8_t>(bytes));
}

// Kept alive by the caller: the picture reads the bytes in place.
std::unique_ptr<PicDataInterface> make_picture(const std::vector<std::uint8_t>& bytes) {
    return PicDataFactory::instance().create(std::span<const std::uint8_t>(bytes));
}

TEST(PicDataFactory, KindAndDepthChooseTheClass) {
    struct Case {
        std::int32_t kind, bits;
        std::function<bool(const PicDataInterface*)> is_class;
    };
    const Case cases[] = {
        {0, 8, [](auto p) { return dynamic_cast<const PicData8*>(p) != nullptr; }},
        {0, 24, [](auto p) { return dynamic_cast<const PicData24*>(p) != nullptr; }},
        {1, 8, [](auto p) { return dynamic_cast<const AlphaPicData8*>(p) != nullptr; }},
        {1, 24, [](auto p) { return dynamic_cast<const AlphaPicData24*>(p) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", bits " + std::to_string(c.bits));
        const std::vector<std::uint8_t> bytes = picture(c.kind, c.bits).bytes();
        const auto pic = make_picture(bytes);
        ASSERT_NE(pic, nullptr);
        EXPECT_TRUE(c.is_class(pic.get()));
        EXPECT_EQ(pic->get_size(), (Size{3, 2}));
    }
}

// The valid marker -1 is accepted. A 44-byte header is accepted when the pixels still end exactly
// on the last byte. A full 256-entry palette is also accepted.
TEST(PicDataFactory, AcceptsTheShippedValidMarkersAndAnExactFit) {
    ApicImage img = picture(1, 8);
    img.valid = -1; // FFFFFFFF
    EXPECT_NE(make_picture(img), nullptr);
    // The pixels end on the image's last byte; a longer header is fine when it fits.
    img.header_size = 36 + 8;
    EXPECT_NE(make_picture(img), nullptr);
    img.palette_count = 256;
    img.palette.resize(256);
    EXPECT_NE(make_picture(img), nullptr);
}

// Each case spoils one field of an image that is otherwise accepted. In the kind 1, 8-bit layout,
// pixels[4] is the index byte of the third pixel, and 2 is past the two-entry palette. Width and
// height of 65536 give 2^32 pixels, which does not fit 32 bits.
TEST(PicDataFactory, RefusesInvalidImages) {
    struct Case {
        const char* what;
        std::function<void(ApicImage&)> spoil;
    };
    const Case cases[] = {
        {"valid 0", [](ApicImage& i) { i.valid = 0; }},
        {"header size 35", [](ApicImage& i) { i.header_size = 35; }},
        {"header longer than the image", [](ApicImage& i) { i.header_size = 1000; }},
        {"palette of 257", [](ApicImage& i) { i.palette_count = 257; }},
        {"negative palette count", [](ApicImage& i) { i.palette_count = -1; }},
        {"16 bits", [](ApicImage& i) { i.bits_per_pixel = 16; }},
        {"font depth 0", [](ApicImage& i) { i.bits_per_pixel = 0; }},
        {"unicolour font kind", [](ApicImage& i) { i.kind = 2; }},
        {"unknown kind", [](ApicImage& i) { i.kind = 3; }},
        {"pixels past the end", [](ApicImage& i) { i.pixel_offset = 100000; }},
        {"pixels one byte short", [](ApicImage& i) { i.pixels.pop_back(); }},
        {"pixel offset near 2^32", [](ApicImage& i) { i.pixel_offset = 0xfffffffeu; }},
        {"palette past the end", [](ApicImage& i) { i.palette_offset = 100000; }},
        {"palette reaching past the end", [](ApicImage& i) { i.palette_offset = 60; }},
        {"width and height negative",
         [](ApicImage& i) { i.width = -3, i.height = -2, i.pixels.clear(); }},
        {"height negative", [](ApicImage& i) { i.height = -2; }},
        {"pixel count overflowing 32 bits", [](ApicImage& i) { i.width = i.height = 65536; }},
        {"index past the palette", [](ApicImage& i) { i.pixels[4] = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ApicImage img = picture(1, 8);
        ASSERT_NE(make_picture(img), nullptr);
        c.spoil(img);
        EXPECT_EQ(make_picture(img), nullptr);
    }
}

// 35 bytes is one short of the 36-byte minimum header, and an empty span has no header at all.
TEST(PicDataFactory, RefusesTruncatedHeadersAndNoBytes) {
    std::vector<std::uint8_t> bytes = picture(0, 24).bytes();
    bytes.resize(35);
    EXPECT_EQ(make_picture(bytes), nullptr);
    EXPECT_EQ(PicDataFactory::instance().create(std::span<const std::uint8_t>()), nullptr);
}

TEST(PicDataFactory, ADirectColourPictureNeedsNoPalette) {
    // The palette fields mean nothing at 24 bits.
    ApicImage img = picture(1, 24);
    img.palette_count = 100000;
    img.palette_offset = 0xffffffffu;
    EXPECT_NE(make_picture(img), nullptr);
}

// Unknown resource names and a null name all give nullptr instead of failing.
TEST(Factories, AMissingResourceGivesNone) {
    EXPECT_EQ(PicDataFactory::instance().create("NO_SUCH_PICTURE"), nullptr);
    EXPECT_EQ(FontFactory::instance().create("NO_SUCH_FONT"), nullptr);
    EXPECT_EQ(PicDataFactory::instance().create(static_cast<const char*>(nullptr)), nullptr);
}

// A unicolour font of two glyphs, 2 and 1 columns wide, two drawable rows.
ApicImage unicolor_font() {
    // The test below expects a glyph height of 2 from these 3 rows, so the last row (0, 0, 255) is
    // not drawable. Each pixel takes one byte.
    ApicImage img;
    img.kind = 2;
    img.bits_per_pixel = 0;
    img.width = 3;
    img.height = 3;
    img.pixels = {10, 20, 30, 40, 50, 60, 0, 0, 255};
    return img;
}

// The same shape in two colours; the separator row's indices lie past the palette.
ApicImage multicolor_font() {
    // Two bytes per pixel, an index and a zero, so 9 pixels take 18 bytes. The last row carries
    // indices 7, 7 and 9.
    ApicImage img;
    img.kind = 1;
    img.bits_per_pixel = 8;
    img.width = 3;
    img.height = 3;
    img.palette = {0x0000ff, 0x00ff00};
    img.pixels = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 7, 0, 7, 0, 9, 0};
    return img;
}

std::unique_ptr<FontInterface> make_font(const ApicImage& img) {
    const std::vector<std::uint8_t> bytes = img.bytes();
    return FontFactory::instance().create(std::span<const std::uint8_t>(bytes));
}

TEST(FontFactory, KindAndDepthChooseTheClass) {
    const std::vector<std::uint8_t> uni = unicolor_font().bytes();
    const auto u = FontFactory::instance().create(std::span<const std::uint8_t>(uni));
    ASSERT_NE(u, nullptr);
    EXPECT_NE(dynamic_cast<const UnicolorFont*>(u.get()), nullptr);
    EXPECT_EQ(u->get_glyph_count(), 2);
    EXPECT_EQ(u->get_glyph_height(), 2);

    const std::vector<std::uint8_t> multi = multicolor_font().bytes();
    const auto m = FontFactory::instance().create(std::span<const std::uint8_t>(multi));
    ASSERT_NE(m, nullptr);
    EXPECT_NE(dynamic_cast<const MulticolorFont*>(m.get()), nullptr);
    EXPECT_EQ(m->get_glyph_count(), 2);
}

// A unicolour font needs kind 2 at depth 0, and a multicolour font kind 1 at depth 8. Each case
// breaks one of these or a size, offset or index rule. pixels[2] is the second glyph pixel's
// index, and 2 is outside the two-entry palette.
TEST(FontFactory, RefusesInvalidImages) {
    struct Case {
        const char* what;
        bool multicolor;
        std::function<void(ApicImage&)> spoil;
    };
    const Case cases[] = {
        {"valid 0", false, [](ApicImage& i) { i.valid = 0; }},
        {"header size 35", false, [](ApicImage& i) { i.header_size = 35; }},
        {"palette of 257", true, [](ApicImage& i) { i.palette_count = 257; }},
        {"24 bits", true, [](ApicImage& i) { i.bits_per_pixel = 24; }},
        {"opaque picture kind", true, [](ApicImage& i) { i.kind = 0; }},
        {"kind 1 at depth 0", false, [](ApicImage& i) { i.kind = 1; }},
        {"kind 2 at depth 8", true, [](ApicImage& i) { i.kind = 2; }},
        {"no separator row", false, [](ApicImage& i) { i.height = 0, i.pixels.clear(); }},
        {"pixels past the end", false, [](ApicImage& i) { i.pixel_offset = 40; }},
        {"palette past the end", true, [](ApicImage& i) { i.palette_offset = 0x7ffffff0; }},
        {"index past the palette in a glyph", true, [](ApicImage& i) { i.pixels[2] = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ApicImage img = c.multicolor ? multicolor_font() : unicolor_font();
        ASSERT_NE(make_font(img), nullptr);
        c.spoil(img);
        EXPECT_EQ(make_font(img), nullptr);
    }
}

} // namespace
