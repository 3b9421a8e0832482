/*
 * Drives each control type through ControlRig: window clicks, relative moves and timer ticks at
 * chosen times, then checks values, listener records, capture, timers and drawn pixels. Each rig
 * declares its pictures and control before the ControlRig member, so the pictures and control are
 * built before the rig attaches the control and are destroyed after it. The last test checks that
 * a control refuses to replace its listener while that listener is reporting a change.
 */
#include "control_rig.h"
#include "gui/flip_flop.h"
#include "gui/picture_control.h"
#include "gui/push_button.h"
#include "gui/spin.h"
#include "gui/switch.h"
#include "gui/text_box.h"
#include "toolkit_fixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace diviva;
using gui_test::ControlRig;
using gui_test::fake_now;
using gui_test::SolidPic;

namespace {

// Four 10 x 10 positions side by side from the control's position.
struct SwitchRig {
    // Position i is drawn in colour 0x100000 × (i + 1), so a pixel check tells which position is
    // showing.
    SolidPic pics[4] = {
        {{10, 10}, 0x100000}, {{10, 10}, 0x200000}, {{10, 10}, 0x300000}, {{10, 10}, 0x400000}};
    Switch sw;
    ControlRig rig{sw};

    // A 40-pixel box holds the four 10-pixel positions. Picture i gets offset -10·i, and the tests
    // find position i's colour at x = 50 + 10·i + 5.
    SwitchRig() {
        sw.set_bbox({0, 0, 40, 10});
        sw.set_position_count(4);
        for (int i = 0; i < 4; ++i)
            sw.set_position_picture(i, &pics[i], {-10 * i, 0});
    }
};

} // namespace

// The click at x = 75 is 25 pixels into the box, which is the third position. With four positions
// that is index 2 and value 2/3. The second click, with no button, is the release that ends the
// press and the capture.
TEST(Switch, ClickOnAPositionSelectsIt) {
    SwitchRig s;
    s.rig.window.click({75, 55}, MouseClick::Left);
    EXPECT_DOUBLE_EQ(s.sw.get_value(), 2.0 / 3.0);
    EXPECT_EQ(s.rig.listener.changes.back().second, 200);
    EXPECT_TRUE(s.sw.is_pressed());
    EXPECT_EQ(s.rig.window.get_capture_handler(), &s.sw);
    s.rig.window.click({75, 55}, 0);
    EXPECT_FALSE(s.sw.is_pressed());
    EXPECT_EQ(s.rig.window.get_capture_handler(), nullptr);
}

TEST(Switch, ValueShowsTheNearestPositionHalvesGoingUp) {
    // Four positions stand for 0, 1/3, 2/3 and 1. 0.16 still shows index 0 but 0.17 shows index 1,
    // with the boundary near 1/6. 0.5 lies exactly between 1/3 and 2/3 and shows index 2. For
    // index 2 the checked pixel is x = 75, colour 0x300000.
    const std::pair<double, int> cases[] = {{0.0, 0}, {0.16, 0}, {0.17, 1}, {0.5, 2}, {1.0, 3}};
    for (const auto& [value, index] : cases) {
        SwitchRig s;
        s.sw.set_value_program(value, 1);
        EXPECT_EQ(s.sw.get_position_index(), index) << value;
        s.rig.repaint();
        EXPECT_EQ(s.rig.pixel(50 + 10 * index + 5, 55), 0x100000u * (index + 1)) << value;
    }
}

// A disabled switch neither changes its value nor becomes pressed.
TEST(Switch, DisabledIgnoresClicks) {
    SwitchRig s;
    s.sw.disable();
    s.rig.window.click({75, 55}, MouseClick::Left);
    EXPECT_EQ(s.sw.get_value(), 0.0);
    EXPECT_FALSE(s.sw.is_pressed());
}

namespace {

// Up arrow at (50..60, 50..60), down arrow below it, handle to the right.
struct SpinRig {
    SolidPic up{{10, 10}, 0x0000A0}, down{{10, 10}, 0x0000B0}, handle{{10, 20}, 0x0000C0};
    Spin spin;
    ControlRig rig{spin};

    SpinRig() {
        spin.set_bbox({0, 0, 20, 20});
        spin.set_picture(Spin::SlotUp, &up, {0, 0});
        spin.set_picture(Spin::SlotDown, &down, {0, -10});
        spin.set_picture(Spin::SlotHandle, &handle, {-10, 0});
        // Starting at 0.5 leaves room for steps in both directions.
        spin.set_value_program(0.5, 1);
    }
};

} // namespace

TEST(Spin, HeldArrowStepsOnceWaitsThenRepeatsSlowThenFast) {
    SpinRig s;
    s.rig.window.click({55, 55}, MouseClick::Left);
    EXPECT_NEAR(s.spin.get_value(), 0.501, 1e-12) << "one step at once";
    const int slow = s.spin.get_timer_id();
    EXPECT_EQ(s.rig.window.get_timer_periods().at(slow), 100);
    for (int k = 1; k <= 5; ++k) {
        s.rig.window.tick(slow, 10.0 + k / 10.0);
        EXPECT_NEAR(s.spin.get_value(), 0.501, 1e-12) << "waiting at " << k;
    }
    // From 0.6 s to 2.0 s: fifteen slow steps.
    for (int k = 6; k <= 20; ++k)
        s.rig.window.tick(slow, 10.0 + k / 10.0);
    EXPECT_NEAR(s.spin.get_value(), 0.501 + 15 * 0.001, 1e-9);
    EXPECT_EQ(s.spin.get_repeat_state(), 1);

    s.rig.window.tick(slow, 12.1);
    EXPECT_EQ(s.spin.get_repeat_state(), 2);
    const int fast = s.spin.get_timer_id();
    EXPECT_EQ(s.rig.window.get_timer_periods().count(slow), 0u);
    EXPECT_EQ(s.rig.window.get_timer_periods().at(fast), 30);
    for (int k = 1; k <= 4; ++k)
        s.rig.window.tick(fast, 12.1 + k * 0.03);
    EXPECT_NEAR(s.spin.get_value(), 0.516 + 5 * 0.005, 1e-9);

    s.rig.window.click({55, 55}, 0);
    EXPECT_EQ(s.spin.get_arrow(), Spin::None);
    EXPECT_TRUE(s.rig.window.get_timer_periods().empty());
    EXPECT_EQ(s.rig.window.get_capture_handler(), nullptr);
}

// 0.0005 minus one 0.001 step would fall below zero, so the value clamps to exactly 0. The click
// at y = 65 lands on the down arrow.
TEST(Spin, DownArrowStepsDownAndClamps) {
    SpinRig s;
    s.spin.set_value_program(0.0005, 1);
    s.rig.window.click({55, 65}, MouseClick::Left);
    EXPECT_EQ(s.spin.get_arrow(), Spin::Down);
    EXPECT_EQ(s.spin.get_value(), 0.0);
}

TEST(Spin, HandleDragsByAPixelScale) {
    SpinRig s;
    s.rig.window.click({65, 55}, MouseClick::Left);
    EXPECT_EQ(s.spin.get_arrow(), Spin::Handle);
    EXPECT_EQ(s.rig.window.get_capture_mode(), MouseCapture::Relative);
    s.rig.window.move({0, -18});
    EXPECT_NEAR(s.spin.get_value(), 0.6, 1e-12) << "upwards raises";
    s.rig.window.move({0, 9});
    EXPECT_NEAR(s.spin.get_value(), 0.55, 1e-12);
    s.rig.window.click({0, 0}, 0);
    EXPECT_EQ(s.spin.get_arrow(), Spin::None);
    EXPECT_EQ(s.rig.window.get_capture_handler(), nullptr);
}

// The mode is read only when a drag starts. Flipping the probe during the drag leaves the capture
// relative. The next press asks again, gets true and uses plain capture.
TEST(Spin, HandleAsksTheMouseModeOnceAtTheDragStart) {
    gui_test::MouseModeProbe probe;
    SpinRig s;
    s.rig.window.click({65, 55}, MouseClick::Left);
    EXPECT_EQ(probe.asked, 1);
    EXPECT_EQ(s.rig.window.get_capture_mode(), MouseCapture::Relative);
    probe.compatible = true;
    s.rig.window.move({0, -18});
    EXPECT_EQ(probe.asked, 1);
    EXPECT_NEAR(s.spin.get_value(), 0.6, 1e-12) << "still relative motion";
    s.rig.window.click({0, 0}, 0);
    s.rig.window.click({65, 55}, MouseClick::Left);
    EXPECT_EQ(probe.asked, 2);
    EXPECT_EQ(s.rig.window.get_capture_mode(), MouseCapture::Plain);
}

// The listener refuses the very first step, so the value stays 0.5 and no repeat timer is left
// running.
TEST(Spin, RefusedStepEndsTheRepeat) {
    SpinRig s;
    s.rig.listener.accept = false;
    s.rig.window.click({55, 55}, MouseClick::Left);
    EXPECT_EQ(s.spin.get_value(), 0.5);
    EXPECT_EQ(s.spin.get_arrow(), Spin::None);
    EXPECT_TRUE(s.rig.window.get_timer_periods().empty());
}

namespace {

struct ButtonRig {
    SolidPic off{{10, 10}, 0x000010}, on{{10, 10}, 0x0000F0};
    PushButton button;
    ControlRig rig{button};

    ButtonRig() {
        button.set_bbox({0, 0, 10, 10});
        button.set_frame(0, &off, {0, 0});
        button.set_frame(1, &on, {0, 0});
    }
};

} // namespace

// The action fires on press, not on release. The flash rises and falls over about 100 ms: 0.5 at
// 25 ms, 1.0 at 50 ms and 0.5 at 75 ms. A repaint during the flash shows frame 1. By 120 ms the
// flash is 0, the timer is gone (id -1) and frame 0 shows again.
TEST(PushButton, ActsOnPressAndFlashesOnce) {
    ButtonRig b;
    b.rig.window.click({55, 55}, MouseClick::Left);
    EXPECT_EQ(b.rig.listener.actions, (std::vector<std::pair<int, int>>{{0, 0}}));
    b.rig.window.click({55, 55}, 0);
    EXPECT_EQ(b.rig.listener.actions.size(), 1u) << "nothing on release";

    const int timer = b.button.get_timer_id();
    const std::pair<double, double> flashes[] = {{0.025, 0.5}, {0.05, 1.0}, {0.075, 0.5}};
    for (const auto& [t, flash] : flashes) {
        b.rig.window.tick(timer, 10.0 + t);
        EXPECT_NEAR(b.button.get_flash(), flash, 1e-9) << t;
    }
    b.rig.repaint();
    EXPECT_EQ(b.rig.pixel(55, 55), 0x0000F0u);
    b.rig.window.tick(timer, 10.12);
    EXPECT_EQ(b.button.get_flash(), 0.0);
    EXPECT_EQ(b.button.get_timer_id(), -1);
    EXPECT_TRUE(b.rig.window.get_timer_periods().empty());
    b.rig.repaint();
    EXPECT_EQ(b.rig.pixel(55, 55), 0x000010u);
}

namespace {

struct FlipRig {
    SolidPic off{{10, 10}, 0x000020}, on{{10, 10}, 0x0000E0};
    FlipFlop flip;
    ControlRig rig{flip};

    FlipRig() {
        flip.set_bbox({0, 0, 10, 10});
        flip.set_frame(0, &off, {0, 0});
        flip.set_frame(1, &on, {0, 0});
    }
};

} // namespace

// The click switches the value at once and reports source 200. The phase follows over the 0.1 s
// duration: 0.03 s gives 0.3, and at 0.12 s it stops at 1 and the timer is removed. The second
// click at 11.0 turns the value off, and after 0.03 s the phase has fallen to 0.7.
TEST(FlipFlop, ClickTogglesAndAnimates) {
    FlipRig f;
    f.flip.set_duration(0.1);
    f.rig.window.click({55, 55}, MouseClick::Left);
    EXPECT_EQ(f.flip.get_value(), 1.0);
    EXPECT_EQ(f.rig.listener.changes.back(), (std::pair<double, int>{1.0, 200}));
    EXPECT_EQ(f.flip.get_phase(), 0.0) << "the old state until the first tick";
    const int timer = f.flip.get_timer_id();
    f.rig.window.tick(timer, 10.03);
    EXPECT_NEAR(f.flip.get_phase(), 0.3, 1e-9);
    f.rig.window.tick(timer, 10.12);
    EXPECT_EQ(f.flip.get_phase(), 1.0);
    EXPECT_TRUE(f.rig.window.get_timer_periods().empty());
    f.rig.repaint();
    EXPECT_EQ(f.rig.pixel(55, 55), 0x0000E0u);

    fake_now = 11.0;
    f.rig.window.click({55, 55}, MouseClick::Left);
    EXPECT_EQ(f.flip.get_value(), 0.0);
    f.rig.window.tick(f.flip.get_timer_id(), 11.03);
    EXPECT_NEAR(f.flip.get_phase(), 0.7, 1e-9);
}

// Without a duration the phase jumps with no timer. A program change also moves the phase.
TEST(FlipFlop, WithoutDurationJumps) {
    FlipRig f;
    f.flip.set_value_program(0.7, 1); // rounds to 1: the click turns it off
    f.rig.window.click({55, 55}, MouseClick::Left);
    EXPECT_EQ(f.flip.get_value(), 0.0);
    EXPECT_EQ(f.flip.get_phase(), 0.0);
    EXPECT_EQ(f.flip.get_timer_id(), -1);
    f.flip.set_value_program(1.0, 1);
    EXPECT_EQ(f.flip.get_phase(), 1.0) << "the program's changes show too";
}

// The expected text box is x 48..88, y 49..61: 50 − 2 and 50 − 1 from the offset, plus the 40 × 12
// area. A click starts editing and window text input. A committing TextInputStop takes the
// window's text and reports action {2, 0}.
TEST(TextBox, EditableRequestsInputAndTakesTheFinishedText) {
    TextBox box;
    ControlRig rig{box};
    box.set_bbox({0, 0, 40, 12});
    box.set_text_area(40, 12, TextLayout::AlignLeft, 0xFFFFFF);
    box.set_text_offset({2, 1});
    box.set_text("120");
    box.set_prompt("Tempo :");
    box.set_editable(true);
    EXPECT_EQ(box.get_text_box(), (Box{48, 49, 88, 61}));
    rig.window.click({55, 55}, MouseClick::Left);
    EXPECT_TRUE(box.is_editing());
    EXPECT_TRUE(rig.window.is_text_input_active());
    rig.window.set_input_text("133");
    TextInputStop stop(true);
    rig.window.handle_message(stop);
    EXPECT_FALSE(box.is_editing());
    EXPECT_EQ(box.get_text(), "133");
    EXPECT_EQ(rig.listener.actions, (std::vector<std::pair<int, int>>{{2, 0}}));
}

// Disabling during an edit ends it without taking the typed text, and no action is reported.
TEST(TextBox, CancelledEditKeepsTheText) {
    TextBox box;
    ControlRig rig{box};
    box.set_bbox({0, 0, 40, 12});
    box.set_text("abc");
    box.set_editable(true);
    rig.window.click({55, 55}, MouseClick::Left);
    rig.window.set_input_text("xyz");
    box.disable();
    EXPECT_FALSE(box.is_editing());
    EXPECT_FALSE(rig.window.is_text_input_active());
    EXPECT_EQ(box.get_text(), "abc");
    EXPECT_TRUE(rig.listener.actions.empty());
}

// A box that is not editable reports action {1, 0} on a click instead of starting an edit.
TEST(TextBox, FixedBoxReportsTheClick) {
    TextBox box;
    ControlRig rig{box};
    box.set_bbox({0, 0, 40, 12});
    rig.window.click({55, 55}, MouseClick::Left);
    EXPECT_FALSE(box.is_editing());
    EXPECT_EQ(rig.listener.actions, (std::vector<std::pair<int, int>>{{1, 0}}));
}

// The 10 × 10 picture covers x 50..59, so x = 60 is outside it. The 2 × 2 overlay is drawn over
// the picture's corner at (50, 50).
TEST(PictureControl, DrawsItsPictureAndOverlay) {
    SolidPic pic{{10, 10}, 0x123456}, mark{{2, 2}, 0x654321};
    PictureControl control;
    ControlRig rig{control};
    control.set_picture(&pic, {0, 0});
    control.set_overlay_count(1);
    control.set_overlay(0, &mark, {0, 0});
    control.set_overlay_index(0);
    rig.repaint();
    EXPECT_EQ(rig.pixel(55, 55), 0x123456u);
    EXPECT_EQ(rig.pixel(50, 50), 0x654321u);
    EXPECT_NE(rig.pixel(60, 55), 0x123456u);
}

// The listener tries to replace itself while the control reports a change. The control throws
// instead, and its value stays 0. Calling set_listener afterwards succeeds, so the guard is
// cleared once the throw unwinds.
TEST(ControlListeners, ReplacingTheListenerFromValueChangedThrows) {
    struct Meddler : gui_test::RecordingListener {
        ControlInterface* control = nullptr;
        double value_changed(double value, int) override {
            control->set_listener(nullptr);
            return value;
        }
    } meddler;
    PictureControl control;
    meddler.control = &control;
    control.set_listener(&meddler);
    try {
        control.set_value_user(0.5, 200);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "diviva::ControlInterface::set_listener() : Recursive call.");
    }
    EXPECT_EQ(control.get_value(), 0.0);
    control.set_listener(nullptr);
    EXPECT_EQ(control.get_listener(), nullptr) << "usable again afterwards";
}
