/*
 * Tests every drawing method of loaded pictures across four layouts: palette or 24-bit, each with
 * or without alpha. Each test builds a small image from Px values and draws it into a
 * GuardedTarget filled with a known word. It compares each target pixel with the value it should
 * hold, then checks that the guard around the target is untouched. Alpha pictures blend each
 * colour byte, share a pixel between neighbours at fractional positions, scale by opacity and can
 * be turned about a point. The final tests throw extreme boxes, positions and angles at each
 * method to check that writes stay inside the target, region and clip.
 */
#include "gui/pic_data_interface.h"
#include "gui_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace diviva;
using namespace gui_test;

namespace {

// Runs from Unset to the largest int, so as a clip it never limits a draw.
constexpr Box Everything{Unset, Unset, 0x7fffffff, 0x7fffffff};

// The name only labels trace messages; kind and bits go to picture_image, and kind is 1 for the
// two Alpha layouts.
struct Layout {
    const char* name;
    std::int32_t kind, bits;
};
constexpr Layout AllLayouts[] = {
    {"PicData8", 0, 8}, {"PicData24", 0, 24}, {"AlphaPicData8", 1, 8}, {"AlphaPicData24", 1, 24}};
// The two layouts that blend, used by the blending, sharing and rotation tests.
constexpr Layout AlphaLayouts[] = {{"AlphaPicData8", 1, 8}, {"AlphaPicData24", 1, 24}};

// 4 by 3 pixels, every one different, with a fourth byte that a whole-word copy carries.
std::vector<Px> distinct_pixels(bool mixed_alpha) {
    // Red, green and blue step by 17, 9 and -13 per pixel, which stays inside a byte up to i = 11.
    // The top byte is fixed at a non-zero value, so a whole-word copy shows in the result. With
    // mixed_alpha the alphas cycle through the eight listed values; otherwise every pixel is
    // opaque.
    std::vector<Px> px;
    const std::uint8_t alphas[] = {255, 0, 128, 255, 37, 255, 200, 1};
    for (std::uint32_t i = 0; i < 12; ++i)
        px.push_back({0x66000000u | (0x10 + 17 * i) << 16 | (0x80 + 9 * i) << 8 | (0xf0 - 13 * i),
                      mixed_alpha ? alphas[i % 8] : std::uint8_t{255}});
    return px;
}

LoadedPicture load(const Layout& l, bool mixed_alpha = false) {
    LoadedPicture p =
        load_picture(picture_image(l.kind, l.bits, 4, 3, distinct_pixels(mixed_alpha)));
    // A failed load is reported under the layout's name, and the result is still returned.
    EXPECT_NE(p.pic, nullptr) << l.name;
    return p;
}

// What an opaque pixel writes: the palette entry, or the 24-bit word with its alpha on top.
std::uint32_t stored_word(const Layout& l, const Px& px) {
    // Only the 24-bit alpha layout puts alpha in the stored word. Pixel 0, colour 0x661080f0 at
    // alpha 255, is written as 0xff1080f0, while the other layouts write 0x661080f0 unchanged.
    return l.kind == 1 && l.bits == 24 ? (px.colour & 0xffffff) | std::uint32_t{px.alpha} << 24
                                       : px.colour;
}

TEST(PlainDraw, TheBoxCornerLandsOnTheTargetOriginAndTheClipLimits) {
    struct Case {
        Box box, clip;
    };
    // Target pixel (x, y) shows picture pixel (x + box.left, y + box.top). It is drawn only if
    // that point lies in the box, the clip and the 4 by 3 picture. For example, box {-2, -1, 5, 5}
    // puts picture pixel (0, 0) at target (2, 1), and the clip is tested in picture coordinates
    // too.
    const Case cases[] = {
        {{0, 0, 4, 3}, Everything},   {{1, 1, 3, 3}, Everything},   {{-2, -1, 5, 5}, Everything},
        {{0, 0, 4, 3}, {1, 0, 3, 2}}, {{2, 1, 9, 9}, {0, 0, 3, 9}}, {{0, 0, 4, 3}, {3, 3, 1, 1}},
    };
    const std::vector<Px> px = distinct_pixels(false);
    for (const Layout& l : AllLayouts)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(l.name) + " box " + std::to_string(c.box.left) + "," +
                         std::to_string(c.box.top));
            const LoadedPicture p = load(l);
            // The 6 by 5 target is larger than the picture, so pixels past its edge must keep the
            // fill 0x11111111.
            GuardedTarget t(6, 5, 0x11111111u);
            p.pic->draw(c.box, t.target(), c.clip);
            ASSERT_TRUE(t.guard_intact());
            for (int y = 0; y < t.height(); ++y)
                for (int x = 0; x < t.width(); ++x) {
                    const Point src{x + c.box.left, y + c.box.top};
                    const bool drawn = c.box.contains(src) && c.clip.contains(src) &&
                                       Box{0, 0, 4, 3}.contains(src);
                    EXPECT_EQ(t.at(x, y), drawn ? stored_word(l, px[std::size_t(src.y * 4 + src.x)])
                                                : 0x11111111u)
                        << x << "," << y;
                }
        }
}

TEST(AlphaBlend, BlendsEachColourByteAndCopiesOpaquePixelsWhole) {
    struct Case {
        const char* what;
        Px px;
        std::uint32_t before;
        std::uint32_t after; // the fourth byte as for a palette picture
    };
    // The expected bytes fit before + ((colour - before) * alpha >> 8). For 128 of 0 over 0xff:
    // -255 * 128 = -32640, and the arithmetic shift gives -128, so 255 - 128 = 0x7f. For alpha 100
    // over 1: -100 >> 8 is -1, giving 0. Blue in the per-byte case is 0x80 + (-96 * 64 >> 8) = 128
    // - 24 = 0x68. Non-opaque pixels keep the target's fourth byte, 0x33.
    const Case cases[] = {
        {"opaque writes the colour exactly", {0x77fedcba, 255}, 0x33000000, 0x77fedcba},
        {"128 of white over black", {0x00ffffff, 128}, 0x33000000, 0x337f7f7f},
        {"128 of black over white: the shift keeps the sign", {0, 128}, 0x33ffffff, 0x337f7f7f},
        {"a step below one rounds down, not towards zero", {0, 100}, 0x33010101, 0x33000000},
        {"each byte on its own", {0x00804020, 64}, 0x33204080, 0x33384068},
        {"transparent leaves the target", {0x00ffffff, 0}, 0x33123456, 0x33123456},
    };
    for (const Layout& l : AlphaLayouts)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(l.name) + ": " + c.what);
            const LoadedPicture p = load_picture(picture_image(l.kind, l.bits, 1, 1, {c.px}));
            ASSERT_NE(p.pic, nullptr);
            GuardedTarget t(1, 1, c.before);
            p.pic->draw({0, 0, 1, 1}, t.target(), Everything);
            // Opaque pixels expect the layout's stored word instead of after, so the 24-bit alpha
            // layout gets 0xff rather than 0x77 on top.
            const std::uint32_t want = c.px.alpha == 255 ? stored_word(l, c.px) : c.after;
            EXPECT_EQ(t.at(0, 0), want);
            EXPECT_TRUE(t.guard_intact());
        }
}

// The plain draw of the picture with its top-left pixel at (x, y) of the target.
GuardedTarget plain_at(const PicDataInterface& pic, int x, int y, std::uint32_t fill) {
    GuardedTarget t(9, 8, fill);
    // A box starting at (-x, -y) means target (tx, ty) shows picture (tx - x, ty - y), which puts
    // the picture's top-left pixel at (x, y).
    pic.draw({-x, -y, 100, 100}, t.target(), Everything);
    return t;
}

TEST(SubPixel, WholePositionsAtFullOpacityDrawAsThePlainDraw) {
    // Some places are negative or near the far edge, so the picture lies partly outside the 9 by 8
    // target.
    const Point places[] = {{0, 0}, {2, 3}, {-1, -2}, {7, 6}, {-3, 5}};
    for (const Layout& l : AllLayouts)
        for (const Point at : places) {
            SCOPED_TRACE(std::string(l.name) + " at " + std::to_string(at.x) + "," +
                         std::to_string(at.y));
            // Mixed alpha, so at whole positions the blending path must reproduce the plain draw
            // exactly, transparent and half-transparent pixels included.
            const LoadedPicture p = load(l, true);
            const GuardedTarget want = plain_at(*p.pic, at.x, at.y, 0x00406080);
            GuardedTarget a(9, 8, 0x00406080), b(9, 8, 0x00406080);
            // draw_at takes the picture coordinate that target (0, 0) shows, hence the negation:
            // the picture placed at (2, 3) is drawn with x = -2, y = -3.
            const auto x = static_cast<float>(-at.x), y = static_cast<float>(-at.y);
            p.pic->draw_at(x, y, {0, 0, 9, 8}, a.target(), Everything);
            p.pic->draw_at_opacity(x, y, {0, 0, 9, 8}, b.target(), Everything, 1.0f);
            EXPECT_EQ(a.pixels(), want.pixels());
            EXPECT_EQ(b.pixels(), want.pixels());
            EXPECT_TRUE(a.guard_intact() && b.guard_intact());
        }
}

TEST(SubPixel, AFractionSharesAPixelBetweenItsNeighbours) {
    struct Case {
        float x, y;
        std::vector<int> row; // red byte of target row 0 (or column 0 when y has the fraction)
    };
    // White and opaque: a share of w (of 256) over black gives (255 * 255 * w) >> 16.
    const auto share = [](int w) { return (255 * 255 * w) >> 16; };
    // At x = -0.25 the picture sits a quarter pixel right of column 0, so column 0 keeps 192 of
    // 256 and column 1 gets 64. At -1.75 it sits 1.75 to the right, so column 1 gets 64 and column
    // 2 gets 192.
    const Case cases[] = {
        {-0.5f, 0.0f, {share(128), share(128), 0}},
        {-0.25f, 0.0f, {share(192), share(64), 0}},
        {0.0f, -0.25f, {share(192), share(64), 0}},
        {-1.75f, 0.0f, {0, share(64), share(192)}},
    };
    for (const Layout& l : AlphaLayouts)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(l.name) + " at " + std::to_string(c.x) + "," +
                         std::to_string(c.y));
            const LoadedPicture p = load_picture(picture_image(l.kind, l.bits, 1, 1, {{0xffffff}}));
            GuardedTarget t(3, 3, 0);
            p.pic->draw_at(c.x, c.y, {0, 0, 3, 3}, t.target(), Everything);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(red(c.y != 0.0f ? t.at(0, i) : t.at(i, 0)), c.row[std::size_t(i)]) << i;
            EXPECT_TRUE(t.guard_intact());
        }
}

TEST(SubPixel, OpacityScalesTheSharesAndStaysInRange) {
    const LoadedPicture p = load_picture(picture_image(1, 8, 1, 1, {{0xffffff}}));
    struct Case {
        float opacity, x;
        int red;
    };
    // Opacity multiplies the share: 0.25 of a half share is 32 of 256. Values above 1 count as
    // full, and negative, zero or NaN opacity draws nothing.
    const Case cases[] = {
        {0.5f, 0.0f, (255 * 255 * 128) >> 16},
        {0.25f, -0.5f, (255 * 255 * 32) >> 16},
        {2.0f, -0.5f, (255 * 255 * 128) >> 16}, // no more than full
        {-1.0f, -0.5f, 0},
        {0.0f, 0.0f, 0},
        {std::nanf(""), 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("opacity " + std::to_string(c.opacity));
        GuardedTarget t(2, 1, 0);
        p.pic->draw_at_opacity(c.x, 0.0f, {0, 0, 2, 1}, t.target(), Everything, c.opacity);
        EXPECT_EQ(red(t.at(0, 0)), c.red);
        EXPECT_TRUE(t.guard_intact());
    }
}

TEST(SubPixel, AlmostWholeFractionsNeverWrapAByte) {
    // At 0.999 the rounded shares would give the top-left pixel a share of -1: white over
    // black would turn into 255 instead of staying nearly black.
    const LoadedPicture p =
        load_picture(picture_image(1, 8, 2, 2, {{0xffffff, 255}, {0, 0}, {0, 0}, {0, 0}}));
    GuardedTarget t(1, 1, 0);
    // Only the top-left picture pixel is visible, and at target (0, 0) its share is about 0.001
    // squared, so the pixel must stay 0.
    p.pic->draw_at(0.999f, 0.999f, {0, 0, 1, 1}, t.target(), Everything);
    EXPECT_EQ(t.at(0, 0), 0u);
}

TEST(SubPixel, PicturesWithoutAlphaTakeThePixelBelowAndIgnoreOpacity) {
    // The two layouts without alpha: a fractional position is rounded down to a whole pixel and
    // opacity is ignored, so draw_at_opacity(-1.5, -0.25) equals the plain draw at (2, 1).
    for (const Layout& l : {AllLayouts[0], AllLayouts[1]}) {
        SCOPED_TRACE(l.name);
        const LoadedPicture p = load(l);
        const GuardedTarget want = plain_at(*p.pic, 2, 1, 0);
        GuardedTarget t(9, 8, 0);
        p.pic->draw_at_opacity(-1.5f, -0.25f, {0, 0, 9, 8}, t.target(), Everything, 0.3f);
        EXPECT_EQ(t.pixels(), want.pixels());
        GuardedTarget turned(9, 8, 0);
        // For these layouts a rotated draw writes nothing, even at angle 0.
        p.pic->draw_rotated(0.0f, 0.0f, {0, 0, 9, 8}, 1.0f, turned.target(), Everything);
        EXPECT_EQ(turned.pixels(), std::vector<std::uint32_t>(72, 0));
    }
}

TEST(Rotation, TurnsPixelByPixelAndSwapsTheSidesOfAQuarterTurn) {
    struct Case {
        const char* what;
        double angle;
        float x0, y0;
        Point (*place)(int px, int py); // where picture pixel (px, py) lands
        Box footprint;
    };
    const double quarter = std::numbers::pi / 2;
    // Target pixel (dx, dy) shows the picture at (dx cos a - dy sin a + x0, dx sin a + dy cos a
    // + y0).
    const Case cases[] = {
        {"quarter turn",
         quarter,
         3.0f,
         0.0f,
         [](int px, int py) {
             // With a = pi/2 and x0 = 3, target (dx, dy) shows picture (3 - dy, dx), so picture
             // pixel (px, py) lands at (py, 3 - px) and the 4 by 3 picture becomes 3 wide and 4
             // tall.
             return Point{py, 3 - px};
         },
         {0, 0, 3, 4}},
        {"quarter turn back",
         -quarter,
         0.0f,
         2.0f,
         [](int px, int py) {
             // With a = -pi/2 and y0 = 2, target (dx, dy) shows picture (dy, 2 - dx), so pixel
             // (px, py) lands at (2 - py, px).
             return Point{2 - py, px};
         },
         {0, 0, 3, 4}},
        {"half turn",
         2 * quarter,
         3.0f,
         2.0f,
         [](int px, int py) {
             // With a = pi and origin (3, 2), target (dx, dy) shows picture (3 - dx, 2 - dy), so
             // the picture keeps its 4 by 3 shape but is mirrored both ways.
             return Point{3 - px, 2 - py};
         },
         {0, 0, 4, 3}},
    };
    for (const Layout& l : AlphaLayouts)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(l.name) + ": " + c.what);
            const std::vector<Px> px = distinct_pixels(false);
            const LoadedPicture p = load(l);
            GuardedTarget t(6, 6, 0);
            p.pic->draw_rotated(c.x0, c.y0, {0, 0, 6, 6}, static_cast<float>(c.angle), t.target(),
                                Everything);
            ASSERT_TRUE(t.guard_intact());
            // Starts inverted so the first drawn pixel sets every side; any stray pixel outside
            // the turned picture would widen the box past the footprint.
            Box seen{99, 99, -1, -1};
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 6; ++x)
                    if (t.at(x, y) != 0)
                        seen = {std::min(seen.left, x), std::min(seen.top, y),
                                std::max(seen.right, x + 1), std::max(seen.bottom, y + 1)};
            EXPECT_TRUE(seen == c.footprint)
                << seen.left << "," << seen.top << "," << seen.right << "," << seen.bottom;
            for (int py = 0; py < 3; ++py)
                for (int pxl = 0; pxl < 4; ++pxl) {
                    const Point d = c.place(pxl, py);
                    const std::uint32_t s = px[std::size_t(py * 4 + pxl)].colour;
                    // A whole share of an opaque pixel over black: (p * 255 * 256) >> 16.
                    const auto full = [](int v) { return (v * 255 * 256) >> 16; };
                    EXPECT_EQ(red(t.at(d.x, d.y)), full(red(s))) << pxl << "," << py;
                    EXPECT_EQ(green(t.at(d.x, d.y)), full(green(s))) << pxl << "," << py;
                    EXPECT_EQ(blue(t.at(d.x, d.y)), full(blue(s))) << pxl << "," << py;
                }
        }
}

TEST(Rotation, OpacityZeroAndNonsenseAnglesDrawNothing) {
    const LoadedPicture p = load(AlphaLayouts[0]);
    GuardedTarget t(6, 6, 0);
    p.pic->draw_rotated_opacity(1.0f, 1.0f, {0, 0, 6, 6}, 0.7f, t.target(), Everything, 0.0f);
    p.pic->draw_rotated(1.0f, 1.0f, {0, 0, 6, 6}, std::nanf(""), t.target(), Everything);
    p.pic->draw_rotated(1.0f, 1.0f, {0, 0, 6, 6}, INFINITY, t.target(), Everything);
    EXPECT_EQ(t.pixels(), std::vector<std::uint32_t>(36, 0));
    EXPECT_TRUE(t.guard_intact());
}

// Every way of drawing, placed partly or wholly outside the target or its region, writes only
// inside both.
TEST(Drawing, NeverWritesOutsideTheTargetOrTheRegion) {
    // Boxes from just inside the 5 by 4 target to the whole int range test how the plain draw
    // clips them.
    const Box boxes[] = {{-3, -2, 8, 8},
                         {2, 1, 3, 2},
                         {-100, -100, 100, 100},
                         {3, 2, 40, 40},
                         {Unset, Unset, 0x7fffffff, 0x7fffffff}};
    // Places of 2e9 lie far beyond the range of the target's coordinates, and the 100-radian angle
    // goes round many times.
    const float places[][2] = {{-2.5f, -1.25f}, {3.75f, 2.5f},  {-5.0f, 0.5f},
                               {0.0f, -3.0f},   {2.0e9f, 0.0f}, {-2.0e9f, -2.0e9f}};
    const float angles[] = {0.0f, 0.3f, -2.0f, 3.14159f, 100.0f};
    const Box regions[] = {{1, 1, 4, 3}, {-5, -5, 50, 50}};
    for (const Layout& l : AllLayouts) {
        SCOPED_TRACE(l.name);
        const LoadedPicture p = load(l, true);
        for (const Box& b : boxes) {
            GuardedTarget t(5, 4, 0x01010101);
            p.pic->draw(b, t.target(), Everything);
            EXPECT_TRUE(t.guard_intact()) << b.left << "," << b.top;
        }
        for (const Box& region : regions)
            for (const auto& at : places)
                for (const float angle : angles) {
                    GuardedTarget t(5, 4, 0x01010101);
                    p.pic->draw_at_opacity(at[0], at[1], region, t.target(), Everything, 0.8f);
                    p.pic->draw_rotated_opacity(at[0], at[1], region, angle, t.target(), Everything,
                                                0.8f);
                    // The last draw also takes the clip {1, 0, 3, 2}, so region and clip bound it
                    // together.
                    p.pic->draw_at(-at[0], -at[1], region, t.target(), {1, 0, 3, 2});
                    EXPECT_TRUE(t.guard_intact()) << at[0] << "," << at[1] << " " << angle;
                    // Pixels outside the region must keep their fill after all three draws; inside
                    // it, any value is allowed.
                    for (int y = 0; y < t.height(); ++y)
                        for (int x = 0; x < t.width(); ++x)
                            EXPECT_TRUE(region.contains({x, y}) || t.at(x, y) == 0x01010101u)
                                << x << "," << y;
                }
    }
}

TEST(Drawing, RegionAndClipLimitATurnedPicture) {
    // A picture larger than the target, turned a little about its middle, covers every pixel
    // unless region or clip keep it out.
    std::vector<Px> px(16 * 16, Px{0xffffff});
    const LoadedPicture p = load_picture(picture_image(1, 24, 16, 16, px));
    GuardedTarget t(6, 6, 0);
    // The white picture covers every target pixel once turned, so exactly the region {1, 2, 5, 4}
    // should change.
    p.pic->draw_rotated(5.0f, 5.0f, {1, 2, 5, 4}, 0.2f, t.target(), Everything);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(t.at(x, y) != 0, Box({1, 2, 5, 4}).contains({x, y})) << x << "," << y;

    GuardedTarget c(6, 6, 0);
    // The clip is in picture coordinates, so only picture pixel (0, 0) may be drawn. With picture
    // (5, 5) at target (0, 0), a 0.2 turn places that pixel at about (-5.9, -3.9), above and left
    // of the target, so nothing changes.
    p.pic->draw_rotated(5.0f, 5.0f, {0, 0, 6, 6}, 0.2f, c.target(), {0, 0, 1, 1});
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(c.at(x, y), 0u) << x << "," << y;
    EXPECT_TRUE(t.guard_intact() && c.guard_intact());
}

} // namespace
