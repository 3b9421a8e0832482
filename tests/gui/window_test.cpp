/*
 * Checks the toolkit's window without a display, on an offscreen 300×200 buffer. WindowRig builds
 * two trees, a grey picture under a background split and two probe controls in a group under a
 * control split, and hands both roots to the window. Each test opens the window first: before open
 * an invalidation records nothing, and after close a message sent up is refused. Tests then read
 * back the window's image, its pending regions, its timers and capture holder, and the probes'
 * shared log of what each received, in order.
 */
#include "gui/background_item.h"
#include "gui/ctrl_group_item.h"
#include "gui/offscreen_window.h"
#include "gui/sp_tree_split.h"
#include "toolkit_fixtures.h"

#include <gtest/gtest.h>

using namespace diviva;
using gui_test::Log;
using gui_test::ProbeControl;

namespace {

// A window with a background of one colour and one group of probe controls.
struct WindowRig {
    // Both probes write into this one log, so a test can check the order of events across
    // controls, such as one losing the mouse before the other moves.
    Log log;
    OffscreenWindow window{{300, 200}};
    // Exactly the window's size, so any pixel that no control covers reads 0x404040.
    gui_test::SolidPic grey{{300, 200}, 0x404040};
    Picture picture;
    BackgroundSplit background;
    BackgroundItem panel;
    CtrlGroupSplit controls;
    CtrlGroupItem group;
    ProbeControl near{"near", log, {0, 0, 20, 20}, 0xFF0000};
    // Placed at (250,150), far's 30×30 box spans x 250..280 and y 150..180, across the 128-pixel
    // tile edge at x 256.
    ProbeControl far{"far", log, {0, 0, 30, 30}, 0x00FF00};

    WindowRig() {
        picture.set_picture(&grey);
        panel.set_picture(&picture);
        background.add_child(&panel, 300);
        group.add_control(&near);
        group.add_control(&far);
        controls.add_child(&group, 300);
        near.set_rel_position({10, 10});
        far.set_rel_position({250, 150});
        background.set_position({0, 0});
        controls.set_position({0, 0});
        // The roots are handed over only after every child and position is set.
        window.set_background_root(&background);
        window.set_control_root(&controls);
    }
};

} // namespace

// With 128-pixel tiles a 300×200 region splits into 3 columns (0, 128, 256) and 2 rows (0, 128),
// six tiles in rows from the top left, each drawn and copied once.
TEST(Window, ARegionIsRedrawnInTilesOfTheBuffer) {
    WindowRig rig;
    ASSERT_EQ(rig.window.open(nullptr), 0);
    struct TileLog : BackgroundNodeInterface {
        std::vector<Box> boxes;
        int handle_down(MessageInterface& m) override {
            if (auto* r = dynamic_cast<Redraw*>(&m)) boxes.push_back(r->box);
            return 0;
        }
    } tiles;
    // Swapped in after open so the recorder sees only the redraw below.
    rig.window.set_background_root(&tiles);
    rig.window.redraw({0, 0, 300, 200});
    ASSERT_EQ(tiles.boxes.size(), 6u);
    EXPECT_EQ(rig.window.use_buffer().get_copy_count(), 6);
    EXPECT_EQ(tiles.boxes[0], (Box{0, 0, 128, 128}));
    EXPECT_EQ(tiles.boxes[2], (Box{256, 0, 300, 128})) << "last column 44 wide";
    EXPECT_EQ(tiles.boxes[5], (Box{256, 128, 300, 200})) << "last row 72 high";
}

TEST(Window, ControlsPaintOverTheBackground) {
    WindowRig rig;
    ASSERT_EQ(rig.window.open(nullptr), 0);
    rig.window.redraw({0, 0, 300, 200});
    const PixelImage& img = rig.window.get_image();
    EXPECT_EQ(img.at(0, 0), 0x404040u);
    EXPECT_EQ(img.at(15, 15), 0xFF0000u);
    EXPECT_EQ(img.at(255, 155), 0x00FF00u);
    // x 256 is the first column of the third tile, and y 179 is far's last row.
    EXPECT_EQ(img.at(256, 179), 0x00FF00u) << "a control across a tile edge";
    // Boxes exclude their right and bottom edges, so (280,180) lies just past far.
    EXPECT_EQ(img.at(280, 180), 0x404040u);
    EXPECT_EQ(img.at(249, 149), 0x404040u);
}

TEST(Window, InvalidatedRegionsAreClippedAndRepaintedLater) {
    WindowRig rig;
    rig.near.invalidate();
    EXPECT_TRUE(rig.window.get_pending().empty()) << "nothing before the window is open";
    ASSERT_EQ(rig.window.open(nullptr), 0);
    rig.far.invalidate();
    ASSERT_EQ(rig.window.get_pending().size(), 1u);
    EXPECT_EQ(rig.window.get_pending()[0], (Box{250, 150, 280, 180}));
    rig.far.set_rel_position({290, 190});
    rig.far.invalidate();
    // At (290,190) the 30×30 box would reach (320,220); it is cut to the 300×200 content.
    EXPECT_EQ(rig.window.get_pending()[1], (Box{290, 190, 300, 200})) << "clipped to the content";
    // paint() draws every pending region and empties the list.
    rig.window.paint();
    EXPECT_TRUE(rig.window.get_pending().empty());
    EXPECT_EQ(rig.window.get_image().at(295, 195), 0x00FF00u);
}

TEST(IdGeneratorTest, CountsFromOne) {
    IdGenerator ids;
    EXPECT_EQ(ids.next(), 1);
    EXPECT_EQ(ids.next(), 2);
    EXPECT_EQ(ids.next(), 3);
}

TEST(Window, TimerIdsCountUpAndTicksReachTheirControlAnywhere) {
    WindowRig rig;
    ASSERT_EQ(rig.window.open(nullptr), 0);
    // Ids come from the message constructors in order, whatever control they name; the 0.03 s
    // period is kept as 30 ms.
    SetTimer first(&rig.far, 0.03f), second(&rig.near, 0.1f), third(&rig.far, 0.5f);
    EXPECT_EQ(second.id, first.id + 1);
    EXPECT_EQ(third.id, first.id + 2);
    EXPECT_GE(first.id, 1);
    EXPECT_EQ(rig.far.send(first), 0);
    EXPECT_EQ(rig.window.get_timer_periods().at(first.id), 30);
    EXPECT_EQ(rig.window.tick(first.id, 1.0), 0);
    EXPECT_EQ(rig.log, (Log{"far tick " + std::to_string(first.id)}));
    ClearTimer clear(first.id);
    EXPECT_EQ(rig.far.send(clear), 0);
    // After the clear, a tick for that id finds no record and returns -1.
    EXPECT_EQ(rig.window.tick(first.id, 2.0), -1);
    ClearTimer again(first.id);
    EXPECT_EQ(rig.far.send(again), -1) << "an id not on record";
}

TEST(Window, CaptureTakesTheMouseAndANewHolderTellsTheOldOne) {
    WindowRig rig;
    ASSERT_EQ(rig.window.open(nullptr), 0);
    MouseCapture grab(&rig.near, MouseCapture::Plain);
    rig.near.send(grab);
    rig.window.move({260, 160}); // over "far", but "near" holds the mouse
    MouseCapture steal(&rig.far, MouseCapture::Relative);
    rig.far.send(steal);
    // Relative capture passes the move's (3,-2) to far unchanged.
    rig.window.move({3, -2});
    MouseRelease release(&rig.far);
    rig.far.send(release);
    // After the release the move goes by position, and (260,160) lies inside far.
    rig.window.move({260, 160});
    EXPECT_EQ(rig.log,
              (Log{"near move 260,160", "near lost", "far move 3,-2", "far move 260,160"}));
    EXPECT_EQ(rig.window.get_capture_handler(), nullptr);
}

TEST(Window, OpenShowsCloseHidesAndClosedWindowsRefuseUpMessages) {
    WindowRig rig;
    EXPECT_FALSE(rig.near.is_visible());
    ASSERT_EQ(rig.window.open(nullptr), 0);
    EXPECT_TRUE(rig.near.is_visible());
    EXPECT_TRUE(rig.panel.is_visible());
    rig.window.close();
    EXPECT_FALSE(rig.far.is_visible());
    SetTimer timer(&rig.far, 0.1f);
    // A closed window refuses the timer request with -1.
    EXPECT_EQ(rig.far.send(timer), -1);
}

TEST(Window, FinishedTextGoesToTheControlThatAskedForIt) {
    WindowRig rig;
    ASSERT_EQ(rig.window.open(nullptr), 0);
    TextInputRequest ask(&rig.far, "120", "Tempo :", {0, 0, 50, 12});
    rig.far.send(ask);
    EXPECT_TRUE(rig.window.is_text_input_active());
    rig.window.set_input_text("133");
    TextInputStop stop(true);
    // The stop comes from near, yet the finished text goes to far, which asked for it; true marks
    // it accepted, hence ok.
    rig.near.send(stop);
    EXPECT_EQ(rig.log, (Log{"far text 133 ok"}));
    EXPECT_FALSE(rig.window.is_text_input_active());
}
