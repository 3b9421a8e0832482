/*
 * Tests fonts built from hand-made unicolor and multicolor images. It checks that the bottom
 * separator row is split into glyphs, that glyph coverage is blended into a target, and that text
 * lines are laid out, aligned and clipped. Each test builds image bytes with ApicImage and hands a
 * span over them to FontFactory. Drawing goes into a GuardedTarget, whose sentinel border shows
 * any stray write. The text tests compare pixels against a left-aligned reference drawing of the
 * same font, so expected values come from coverage() and shade() rather than literal colours.
 */
#include "gui/font_factory.h"
#include "gui_fixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace diviva;
using namespace gui_test;

namespace {

// A font of the given separator row and coverage rows above it, kept with its bytes.
struct LoadedFont {
    // The font is created from a span over these bytes, so they are held beside it for as long as
    // the font is used.
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<FontInterface> font;
};

// Lays the coverage rows out top to bottom and puts the separator last, as the bottom row, in a
// kind 2 image with zero bits per pixel. A null font is reported as a test failure but still
// returned.
LoadedFont unicolor(const std::vector<std::uint8_t>& separator,
                    const std::vector<std::vector<std::uint8_t>>& rows) {
    ApicImage img;
    img.kind = 2;
    img.bits_per_pixel = 0;
    img.width = static_cast<std::int32_t>(separator.size());
    img.height = static_cast<std::int32_t>(rows.size() + 1);
    for (const auto& r : rows)
        img.pixels.insert(img.pixels.end(), r.begin(), r.end());
    img.pixels.insert(img.pixels.end(), separator.begin(), separator.end());
    LoadedFont f{img.bytes(), nullptr};
    f.font = FontFactory::instance().create(std::span<const std::uint8_t>(f.bytes));
    EXPECT_NE(f.font, nullptr);
    return f;
}

// Four glyphs 2, 3, 1 and 2 columns wide, three rows high; every pixel a different coverage.
std::uint8_t coverage(int x, int y) {
    // Distinct across the 8 by 3 grid and never above 255: the largest, at (7, 2), is 30 + 49 +
    // 100 = 179.
    return static_cast<std::uint8_t>(30 + 7 * x + 50 * y);
}

LoadedFont four_glyphs() {
    std::vector<std::vector<std::uint8_t>> rows(3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x)
            rows[std::size_t(y)].push_back(coverage(x, y));
    // Runs of equal separator values give glyphs of widths 2, 3, 1 and 2, starting at columns 0,
    // 2, 5 and 6.
    return unicolor({0, 0, 255, 255, 255, 0, 255, 255}, rows);
}

// White over black at coverage a.
int shade(int a) {
    // Red channel of full white over black at coverage a, e.g. a = 128 gives 255 × 128 >> 8 = 127.
    return (255 * a) >> 8;
}

// A glyph is a run of equal separator values, so any change of value starts a new glyph, even back
// to an earlier value: {0, 7, 7, 0} gives widths 1, 2 and 1.
TEST(FontGlyphTable, GlyphsStartWhereTheSeparatorChanges) {
    struct Case {
        std::vector<std::uint8_t> separator;
        std::vector<std::pair<int, int>> glyphs; // (width, start)
    };
    const Case cases[] = {
        {{0, 0, 255, 255, 255, 0, 255, 255}, {{2, 0}, {3, 2}, {1, 5}, {2, 6}}},
        {{5, 5, 5}, {{3, 0}}},
        {{1, 2, 3}, {{1, 0}, {1, 1}, {1, 2}}},
        {{0, 7, 7, 0}, {{1, 0}, {2, 1}, {1, 3}}},
    };
    for (const Case& c : cases) {
        // The separator doubles as the single coverage row; only the glyph table is checked here.
        const LoadedFont f = unicolor(c.separator, {c.separator});
        ASSERT_EQ(f.font->get_glyph_count(), static_cast<int>(c.glyphs.size()));
        for (std::size_t i = 0; i < c.glyphs.size(); ++i) {
            EXPECT_EQ(f.font->get_glyph(int(i)).width, c.glyphs[i].first) << i;
            EXPECT_EQ(f.font->get_glyph(int(i)).start, c.glyphs[i].second) << i;
        }
    }
}

TEST(FontGlyph, UnicolorBlendsTheColourByCoverage) {
    struct Case {
        std::uint8_t coverage;
        std::uint32_t after;
    };
    // Colour red 255, green 128, blue 0 over red 16, green 32, blue 48.
    const Case cases[] = {{0, 0x33102030}, {1, 0x3310202f}, {128, 0x33875018}, {255, 0x33fe7f00}};
    // The expected values match dst + ((colour − dst) × coverage >> 8) with an arithmetic shift.
    // At 128, red is 16 + (239 × 128 >> 8) = 135 = 0x87. At 1, only blue moves, 48 + (−48 >> 8) =
    // 47, and the top byte 0x33 is kept throughout.
    for (const Case& c : cases) {
        const LoadedFont f = unicolor({0}, {{c.coverage}});
        GuardedTarget t(1, 1, 0x33102030);
        f.font->draw_glyph({0, 0, 1, 1}, {0, 0}, 0x00ff8000, t.target());
        EXPECT_EQ(t.at(0, 0), c.after) << int(c.coverage);
    }
}

TEST(FontGlyph, MulticolorReadsTransparencyTheOtherWayRound) {
    struct Case {
        std::uint8_t transparency;
        std::uint32_t after;
    };
    // Transparency t acts as coverage 255 − t: 127 gives the same 0x33875018 as coverage 128
    // above, and 0 gives the full palette colour.
    const Case cases[] = {{255, 0x33102030}, {127, 0x33875018}, {0, 0x33fe7f00}};
    for (const Case& c : cases) {
        ApicImage img;
        img.kind = 1;
        img.bits_per_pixel = 8;
        img.width = 1;
        img.height = 2;
        img.palette = {0x00ff8000};
        // At 8 bits a kind 1 pixel takes two bytes, palette index then transparency; the second
        // row, {0, 0}, is the separator.
        img.pixels = {0, c.transparency, 0, 0};
        const std::vector<std::uint8_t> bytes = img.bytes();
        const auto font = FontFactory::instance().create(std::span<const std::uint8_t>(bytes));
        ASSERT_NE(font, nullptr);
        GuardedTarget t(1, 1, 0x33102030);
        // The colour handed in is not the font's.
        font->draw_glyph({0, 0, 1, 1}, {0, 0}, 0x0000ff, t.target());
        EXPECT_EQ(t.at(0, 0), c.after) << int(c.transparency);
    }
}

TEST(FontGlyph, NeverDrawsTheSeparatorRowOrOutsideTheTarget) {
    const LoadedFont f = four_glyphs();
    GuardedTarget t(3, 5, 0);
    // The box spans the whole bitmap including separator row 3, but only the target's 3 columns
    // are drawn, and row 3 stays black.
    f.font->draw_glyph({0, 0, 8, 4}, {0, 0}, 0xffffff, t.target());
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(red(t.at(x, 2)), shade(coverage(x, 2)));
        EXPECT_EQ(t.at(x, 3), 0u);
    }
    // Partly off, fully off, near the int limit and Unset positions, each drawn with an oversized
    // box and an exact one, must all leave the border untouched.
    const Point places[] = {{-2, -1}, {2, 4}, {-100, 0}, {0x7ffffff0, 0}, {Unset, Unset}};
    for (const Point at : places) {
        f.font->draw_glyph({-5, -5, 50, 50}, at, 0xffffff, t.target());
        f.font->draw_glyph({0, 0, 8, 3}, at, 0xffffff, t.target());
    }
    EXPECT_TRUE(t.guard_intact());
}

// The text drawn whole, white on black, into a target of the layout's size.
GuardedTarget render(const FontInterface& font, const std::string& text, int width,
                     std::int32_t alignment = TextLayout::AlignLeft, int height = 3) {
    // The target is always 3 rows; a smaller height narrows only the layout, which the last text
    // test relies on.
    GuardedTarget t(width, 3, 0);
    font.draw_text({0, 0, width, 3}, t.target(), {width, height, alignment, 0xffffff, text});
    EXPECT_TRUE(t.guard_intact());
    return t;
}

TEST(Text, GlyphsFollowOneAnotherFromTheLeft) {
    const LoadedFont f = four_glyphs();
    // Glyphs 0 and 1 lie side by side in the bitmap as in the text.
    const GuardedTarget t = render(*f.font, std::string("\x00\x01", 2), 7);
    // Glyph 0 (2 columns) and glyph 1 (3 columns) fill columns 0 to 4 exactly as they lie in the
    // bitmap, so coverage() gives each expected shade; columns 5 and 6 stay black.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(red(t.at(x, y)), x < 5 ? shade(coverage(x, y)) : 0) << x << "," << y;
}

TEST(Text, CharactersWithoutGlyphAreSkippedWithoutAdvancing) {
    const LoadedFont f = four_glyphs();
    // With four glyphs, bytes 4, 7, 9 and 0xff have none; inserting them must change neither the
    // drawing nor, under centre and right alignment, the measured line width.
    const GuardedTarget want = render(*f.font, std::string("\x00\x01", 2), 7);
    for (const std::string& text :
         {std::string("\x00\x04\x01", 3), std::string("\xff\x00\x01\x09", 4)})
        EXPECT_EQ(render(*f.font, text, 7).pixels(), want.pixels());
    for (const std::int32_t alignment : {1, 2})
        EXPECT_EQ(render(*f.font, std::string("\x00\x07\x01", 3), 9, alignment).pixels(),
                  render(*f.font, std::string("\x00\x01", 2), 9, alignment).pixels());
}

TEST(Text, AlignmentShiftsTheLine) {
    const LoadedFont f = four_glyphs();
    const std::string text("\x02\x01", 2); // 4 columns
    const GuardedTarget left = render(*f.font, text, 10);
    struct Case {
        std::int32_t alignment;
        int offset;
    };
    // Glyph 2 (1 column) plus glyph 1 (3 columns) make 4 columns in 10. Centre shifts them by (10
    // − 4) / 2 = 3, right by 10 − 4 = 6, and alignment 7 shifts as right does.
    const Case cases[] = {{TextLayout::AlignCentre, 3}, {TextLayout::AlignRight, 6}, {7, 6}};
    for (const Case& c : cases) {
        const GuardedTarget t = render(*f.font, text, 10, c.alignment);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 10; ++x) {
                const std::uint32_t want = x >= c.offset ? left.at(x - c.offset, y) : 0;
                EXPECT_EQ(t.at(x, y), want) << c.alignment << ": " << x << "," << y;
            }
    }
}

TEST(Text, CentredTextWiderThanItsLayoutIsClippedOnBothSides) {
    const LoadedFont f = four_glyphs();
    const std::string text("\x01\x01\x01", 3); // 9 columns in a layout of 5
    const GuardedTarget whole = render(*f.font, text, 9);
    // Nine columns centred in five give an offset of (5 − 9) / 2 = −2, so layout column x shows
    // column x + 2 of the whole drawing and both ends are cut.
    const GuardedTarget centred = render(*f.font, text, 5, TextLayout::AlignCentre);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(centred.at(x, y), whole.at(x + 2, y)) << x << "," << y;
}

TEST(Text, APieceAtATimeDrawsWhatTheWholeDraws) {
    const LoadedFont f = four_glyphs();
    // Glyphs 0 to 3 span 8 columns, so right alignment in 11 starts them at column 3.
    const TextLayout layout{11, 3, TextLayout::AlignRight, 0xffffff,
                            std::string("\x00\x01\x02\x03", 4)};
    GuardedTarget whole(11, 3, 0);
    f.font->draw_text({0, 0, 11, 3}, whole.target(), layout);
    // Cut through glyphs and rows: each piece draws into the part of the target under it.
    const Box pieces[] = {{0, 0, 4, 2}, {4, 0, 6, 2}, {6, 0, 11, 1}, {6, 1, 11, 2}, {0, 2, 11, 3}};
    GuardedTarget tiled(11, 3, 0);
    for (const Box& b : pieces) {
        // Each sub-target starts at its piece's corner and has its size, so the box passed to
        // draw_text is in layout coordinates while writes land relative to the piece.
        DrawTarget part = tiled.target().from(b.left, b.top);
        part.width = b.right - b.left;
        part.height = b.bottom - b.top;
        f.font->draw_text(b, part, layout);
    }
    EXPECT_EQ(tiled.pixels(), whole.pixels());
    EXPECT_TRUE(tiled.guard_intact());
}

TEST(Text, TheLayoutAndTheTargetBoundTheLine) {
    const LoadedFont f = four_glyphs();
    const std::string text("\x00\x01\x02\x03", 4);
    // A layout two rows high leaves the glyphs' third row out.
    const GuardedTarget low = render(*f.font, text, 8, TextLayout::AlignLeft, 2);
    const GuardedTarget full = render(*f.font, text, 8);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(low.at(x, 1), full.at(x, 1));
        EXPECT_EQ(low.at(x, 2), 0u);
    }
    // A box reaching left of the layout: target column 3 is the layout's column 0.
    GuardedTarget shifted(8, 3, 0);
    // The box starts three columns left of layout column 0, so target columns 0 to 2 stay black.
    f.font->draw_text({-3, 0, 5, 3}, shifted.target(),
                      {8, 3, TextLayout::AlignLeft, 0xffffff, text});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(shifted.at(x, y), x < 3 ? 0u : full.at(x - 3, y)) << x << "," << y;
    // Targets smaller than the box, and boxes far off, stay inside.
    const Box boxes[] = {{0, 0, 8, 3}, {-6, -2, 8, 3}, {Unset, Unset, 0x7fffffff, 0x7fffffff}};
    // Each box is drawn into a 3 by 2 target, smaller than the 8 by 3 centred layout.
    for (const Box& b : boxes) {
        GuardedTarget small(3, 2, 0);
        f.font->draw_text(b, small.target(), {8, 3, TextLayout::AlignCentre, 0xffffff, text});
        EXPECT_TRUE(small.guard_intact()) << b.left;
    }
}

} // namespace
