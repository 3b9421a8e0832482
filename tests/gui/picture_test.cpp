/*
 * Tests the bounding-box hit test and the Picture wrapper, which places a loaded picture in its
 * owner's coordinates. BoundingBoxDefaultChecker tests half-open boxes and can hand the test over
 * to another checker. Picture takes its box and clip from the loaded picture and shifts the box by
 * an origin. Its plain, fractional and turned draws are checked against direct draws of the loaded
 * picture, and extreme boxes and positions must not write past the target's guard.
 */
#include "gui/bounding_box_default_checker.h"
#include "gui/picture.h"
#include "gui_fixtures.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

using namespace diviva;
using namespace gui_test;

namespace {

TEST(BoundingBoxDefaultChecker, BoxesAreHalfOpenAndUnsetBoxesHoldNothing) {
    BoundingBoxDefaultChecker c;
    EXPECT_FALSE(c.contains({0, 0}));
    EXPECT_FALSE(c.contains({Unset, Unset}));
    // Half-open: {-2, 1, 3, 4} holds x from -2 to 2 and y from 1 to 3, so (3, 3) and (2, 4) fall
    // just outside.
    c.set_bbox({-2, 1, 3, 4});
    struct Case {
        Point p;
        bool inside;
    };
    const Case cases[] = {{{-2, 1}, true}, {{2, 3}, true},   {{3, 3}, false},
                          {{2, 4}, false}, {{-3, 2}, false}, {{0, 0}, false}};
    for (const Case& k : cases)
        EXPECT_EQ(c.contains(k.p), k.inside) << k.p.x << "," << k.p.y;
}

TEST(BoundingBoxDefaultChecker, ACheckerTakesOverTheTest) {
    BoundingBoxDefaultChecker outer, inner;
    outer.set_bbox({0, 0, 10, 10});
    inner.set_bbox({20, 20, 30, 30});
    // While a checker is set, outer's own box is ignored: (5, 5) fails even though it lies inside
    // outer's box.
    outer.set_checker(&inner);
    EXPECT_FALSE(outer.contains({5, 5}));
    EXPECT_TRUE(outer.contains({25, 25}));
    outer.set_checker(nullptr);
    EXPECT_TRUE(outer.contains({5, 5}));
}

// 4 by 3, opaque, every pixel different.
LoadedPicture small_picture() {
    std::vector<Px> px;
    for (std::uint32_t i = 0; i < 12; ++i)
        px.push_back(
            {0x00204060u + i * 0x00081018u, i % 3 == 0 ? std::uint8_t{140} : std::uint8_t{255}});
    // Kind 1 with 8 bits is the 8-bit alpha layout.
    LoadedPicture p = load_picture(picture_image(1, 8, 4, 3, px));
    EXPECT_NE(p.pic, nullptr);
    return p;
}

TEST(Picture, OriginAndClipPlaceTheHitArea) {
    const LoadedPicture p = small_picture();
    Picture pic;
    EXPECT_FALSE(pic.contains({0, 0}));
    pic.set_picture(p.pic.get());
    // Before any origin is set, box and clip are both the picture's own 4 by 3 area.
    EXPECT_TRUE(pic.get_bbox() == (Box{0, 0, 4, 3}));
    EXPECT_TRUE(pic.get_clip() == (Box{0, 0, 4, 3}));
    pic.set_origin({1, 2});
    // Origin (1, 2) moves the box by (-1, -2), so picture pixel (0, 0) is the owner's point (-1,
    // -2).
    EXPECT_TRUE(pic.get_bbox() == (Box{-1, -2, 3, 1}));
    EXPECT_EQ(pic.get_origin(), (Point{1, 2}));
    // The clip is in picture pixels: {1, 0, 4, 2} keeps columns 1 to 3 and rows 0 to 1. Owner (0,
    // -2) is picture (1, 0) and passes; owner (2, 0) is picture (3, 2) and fails.
    pic.set_clip({1, 0, 4, 2});
    struct Case {
        Point p;
        bool inside;
    };
    // Picture pixel (px, py) is the owner's point (px - 1, py - 2).
    const Case cases[] = {{{-1, -2}, false}, {{0, -2}, true},  {{2, -1}, true},
                          {{2, 0}, false},   {{3, -1}, false}, {{-1, 0}, false}};
    for (const Case& k : cases)
        EXPECT_EQ(pic.contains(k.p), k.inside) << k.p.x << "," << k.p.y;
}

TEST(Picture, DrawShowsTheOwnersBoxFromItsCorner) {
    const LoadedPicture p = small_picture();
    Picture pic;
    pic.set_picture(p.pic.get());
    pic.set_origin({1, 1});
    // The owner's (-1, -1) is the picture's top-left pixel; the box starts there.
    GuardedTarget via_picture(6, 5, 0x00102030), direct(6, 5, 0x00102030);
    // With origin (1, 1), target (0, 0) shows picture (0, 0), as does the direct draw from box {0,
    // 0, 6, 5} clipped to the picture's area.
    pic.draw({-1, -1, 5, 4}, via_picture.target());
    p.pic->draw({0, 0, 6, 5}, direct.target(), {0, 0, 4, 3});
    EXPECT_EQ(via_picture.pixels(), direct.pixels());
    // Shows the draw wrote something, so the match above is not two untouched targets.
    EXPECT_NE(via_picture.at(0, 0), 0x00102030u);

    // A clip hides the rest of the picture.
    pic.set_clip({0, 0, 1, 1});
    GuardedTarget clipped(6, 5, 0x00102030);
    pic.draw({-1, -1, 5, 4}, clipped.target());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(clipped.at(x, y) != 0x00102030u, x == 0 && y == 0) << x << "," << y;
    EXPECT_TRUE(via_picture.guard_intact() && clipped.guard_intact());
}

TEST(Picture, DrawAtWholeNumbersIsTheDrawOfTheMovedBox) {
    const LoadedPicture p = small_picture();
    Picture pic;
    pic.set_picture(p.pic.get());
    pic.set_origin({2, 1});
    const Box box{-4, -3, 20, 25};
    // Moving the owner's position to (10, 20) shows what the box 10 left and 20 up shows.
    GuardedTarget want(24, 28, 0x00332211);
    pic.draw({box.left - 10, box.top - 20, box.right - 10, box.bottom - 20}, want.target());
    GuardedTarget plain(24, 28, 0x00332211), with_opacity(24, 28, 0x00332211),
        unturned(24, 28, 0x00332211);
    pic.draw_at(10.0f, 20.0f, box, plain.target());
    pic.draw_at(10.0f, 20.0f, box, with_opacity.target(), 1.0f);
    // A turn of 1e-10 radians must still match the unturned draw pixel for pixel.
    pic.draw_rotated(10.0f, 20.0f, 1e-10f, box, unturned.target());
    EXPECT_EQ(plain.pixels(), want.pixels());
    EXPECT_EQ(with_opacity.pixels(), want.pixels());
    EXPECT_EQ(unturned.pixels(), want.pixels());
    // Makes sure the expected pixels differ from the bare fill.
    EXPECT_NE(want.pixels(), GuardedTarget(24, 28, 0x00332211).pixels());
    EXPECT_TRUE(plain.guard_intact() && with_opacity.guard_intact() && unturned.guard_intact());
}

TEST(Picture, TurnsAboutTheOwnersPosition) {
    // A pointer 4 pixels long from its origin, pointing right; a quarter turn points it up.
    std::vector<Px> px(4, Px{0xffffff});
    const LoadedPicture p = load_picture(picture_image(1, 8, 4, 1, px));
    Picture pointer;
    pointer.set_picture(p.pic.get());
    pointer.set_origin({0, 0});
    GuardedTarget t(9, 9, 0);
    // Owner's (4, 4) is the turning point; the box puts the owner's (0, 0) at the target's.
    pointer.draw_rotated(4.0f, 4.0f, static_cast<float>(std::numbers::pi / 2), {0, 0, 9, 9},
                         t.target());
    // The pointer's first pixel sits on the turning point (4, 4); after the turn its four pixels
    // run up column 4 from y = 4 to y = 1.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(t.at(x, y) != 0, x == 4 && y >= 1 && y <= 4) << x << "," << y;
    EXPECT_TRUE(t.guard_intact());
}

TEST(Picture, NoPictureDrawsNothing) {
    Picture pic;
    // Each of the three draws must leave every pixel at the fill 7 while no picture is set.
    GuardedTarget t(3, 3, 7);
    pic.draw({0, 0, 3, 3}, t.target());
    pic.draw_at(0.5f, 0.5f, {0, 0, 3, 3}, t.target(), 0.5f);
    pic.draw_rotated(0.5f, 0.5f, 1.0f, {0, 0, 3, 3}, t.target());
    EXPECT_EQ(t.pixels(), std::vector<std::uint32_t>(9, 7));
}

TEST(Picture, FarBoxesAndPositionsStayInsideTheTarget) {
    const LoadedPicture p = small_picture();
    Picture pic;
    pic.set_picture(p.pic.get());
    pic.set_origin({3, 2});
    // Boxes near the int limits, where adding the origin (3, 2) would pass the int range, must
    // still be clipped to the 4 by 4 target.
    const Box boxes[] = {{-32000, -32000, 32000, 32000},
                         {Unset, Unset, 0x7fffffff, 0x7fffffff},
                         {-2, -2, 1, 1},
                         {0x7ffffff0, 0x7ffffff0, 0x7fffffff, 0x7fffffff}};
    for (const Box& b : boxes) {
        GuardedTarget t(4, 4, 0);
        pic.draw(b, t.target());
        pic.draw_at(-1.5f, 0.25f, b, t.target());
        pic.draw_rotated(-1.5f, 0.25f, 0.5f, b, t.target(), 0.7f);
        EXPECT_TRUE(t.guard_intact()) << b.left;
    }
}

} // namespace
