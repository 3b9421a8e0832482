/*
 * Tests the Knob control through a ControlRig window. It covers the pointer angle and frame shown
 * for a value, and drags that move a goal the value glides to on timer ticks. It also covers
 * diagonal axis locking, the wheel, corner spinning, magnets and the mouse capture mode. KnobRig
 * centres a 40 by 40 knob at (50, 50), with a 4 by 4 pointer 12 pixels out. tick() advances the
 * shared fake_now by 0.03 before each timer tick, so glides follow the fake clock. The listener
 * records changes as (value, source) pairs: source 200 during gestures, 50 for a glide finished
 * after release.
 */
#include "control_rig.h"
#include "gui/knob.h"
#include "toolkit_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace diviva;
using gui_test::ControlRig;
using gui_test::fake_now;
using gui_test::SolidPic;

namespace {

constexpr std::uint32_t PointerColour = 0x00FF00;

// A 40 x 40 knob whose centre is its position, (50, 50) in the window.
struct KnobRig {
    SolidPic pointer{{4, 4}, PointerColour};
    Knob knob;
    ControlRig rig{knob};

    KnobRig() {
        // The box runs from −20 to 20 around the knob's position, so it covers window pixels 30 to
        // 70.
        knob.set_bbox({-20, -20, 20, 20});
        // The hotspot (2, 2) centres the 4 by 4 pointer on the point 12 pixels from the knob's
        // centre.
        knob.set_pointer_picture(&pointer, {2, 2});
        knob.set_pointer_radius(12.0f);
    }
    int timer() const { return knob.get_behaviour().get_timer_id(); }
    // Ticks every 0.03 s until the timer stops or `count` ticks have passed.
    void tick(int count) {
        // The id is read again on each pass, so the loop ends as soon as the knob drops its timer
        // (id −1).
        for (int i = 0; i < count && timer() != -1; ++i) {
            fake_now += 0.03;
            rig.window.tick(timer(), fake_now);
        }
    }
    void move(int dx, int dy, int times = 1) {
        for (int i = 0; i < times; ++i)
            rig.window.move({dx, dy});
    }
};

} // namespace

TEST(Knob, HalfwayPointsStraightUp) {
    KnobRig k;
    k.knob.set_value_program(0.5, 1);
    // Angles are in turns counterclockwise from the right, so 0.25 is straight up and the pointer
    // lands 12 pixels above the centre.
    EXPECT_DOUBLE_EQ(k.knob.get_angle(), 0.25);
    k.rig.repaint();
    EXPECT_EQ(k.rig.pixel(50, 38), PointerColour);
    EXPECT_NE(k.rig.pixel(50, 62), PointerColour);
    EXPECT_NE(k.rig.pixel(38, 50), PointerColour);
}

TEST(Knob, PointerSweepsThreeQuartersOfATurn) {
    struct Case {
        double value;
        double turns;
        int x, y; // where the pointer lands, 12 px from the centre
    };
    // The angle is 0.625 − 0.75 × value. Value 0 points at 225 degrees, 12 × cos 225° ≈ −8.5,
    // giving (42, 58) after rounding. Value 1 points at −45 degrees, (58, 58).
    const Case cases[] = {{0.0, 0.625, 42, 58}, {1.0, -0.125, 58, 58}, {0.5, 0.25, 50, 38}};
    for (const Case& c : cases) {
        KnobRig k;
        k.knob.set_value_program(c.value, 1);
        EXPECT_DOUBLE_EQ(k.knob.get_angle(), c.turns) << c.value;
        k.rig.repaint();
        EXPECT_EQ(k.rig.pixel(c.x, c.y), PointerColour) << c.value;
    }
}

TEST(Knob, FramesFollowTheValue) {
    // Frames over the span wrap like a full turn: the frame after the last is the first.
    const std::pair<double, std::uint32_t> cases[] = {
        {0.0, 0xFF0000}, {0.2, 0xFF0000}, {0.3, 0x0000FF}, {0.7, 0x0000FF}, {0.8, 0xFF0000}};
    // Values up to 0.2 show frame 0 and 0.3 to 0.7 frame 1, while 0.8 wraps back to frame 0. Each
    // frame is 10 by 10 with hotspot (5, 5), so the centre pixel shows it.
    for (const auto& [value, colour] : cases) {
        SolidPic red{{10, 10}, 0xFF0000}, blue{{10, 10}, 0x0000FF};
        KnobRig k;
        k.knob.clear_pointer_picture();
        k.knob.set_frame_count(2);
        k.knob.set_frame(0, &red, {5, 5});
        k.knob.set_frame(1, &blue, {5, 5});
        k.knob.set_frame_range(0.625f, -0.75f);
        k.knob.set_value_program(value, 1);
        k.rig.repaint();
        EXPECT_EQ(k.rig.pixel(50, 50), colour) << value;
    }
}

TEST(Knob, DraggingUpTwoHundredPixelsSweepsTheRange) {
    KnobRig k;
    // A left press 5 pixels above the centre, not in a lower corner, starts a drag with a timer of
    // period 30.
    k.rig.window.click({50, 45}, MouseClick::Left);
    ASSERT_EQ(k.knob.get_mode(), PotBehaviour::Drag);
    EXPECT_EQ(k.rig.window.get_timer_periods().at(k.timer()), 30);
    // Each pixel up adds 1/200 to the goal, so 199 pixels fall short of 1 and the 200th reaches
    // it.
    k.move(0, -1, 199);
    EXPECT_LT(k.knob.get_behaviour().get_goal(), 1.0);
    k.move(0, -1);
    EXPECT_NEAR(k.knob.get_behaviour().get_goal(), 1.0, 1e-9);
    k.tick(20);
    EXPECT_NEAR(k.knob.get_value(), 1.0, 1e-9);

    // 30 more pixels push the target 0.15 past the end while the value stays clamped at 1.
    k.move(0, -1, 30);
    k.tick(5);
    EXPECT_EQ(k.knob.get_value(), 1.0) << "overshoot is held at the end";
    EXPECT_GT(k.knob.get_behaviour().get_target(), 1.1);

    // One pixel down first drops the overshoot, then steps back: 1 − 1/200 = 0.995.
    k.move(0, 1);
    EXPECT_NEAR(k.knob.get_behaviour().get_goal(), 0.995, 1e-9)
        << "the overshoot is dropped when the motion turns";
    k.tick(20);
    EXPECT_NEAR(k.knob.get_value(), 0.995, 1e-9);
    for (const auto& [value, source] : k.rig.listener.changes)
        EXPECT_EQ(source, 200);
}

TEST(Knob, DiagonalDragKeepsItsAxisUntilTheAngleIsClear) {
    struct Case {
        bool start_vertical;
        int dx, dy; // dy upwards
        int axis;   // 0 horizontal, 1 vertical
        int step;   // the pixels each move counts
    };
    // Angles are taken from the vertical, atan(dx / dy). A horizontal drag turns vertical only
    // below 22.5 degrees, and a vertical one turns horizontal only above 67.5, so the axis holds
    // in between. The step is the move's component along the kept axis.
    const Case cases[] = {
        {false, 3, 2, 0, 3}, // 56 degrees
        {false, 1, 2, 0, 1}, // 26.6 degrees: still above 22.5
        {false, 1, 3, 1, 3}, // 18.4 degrees
        {true, 3, 2, 1, 2},  // 56 degrees
        {true, 2, 1, 1, 1},  // 63.4 degrees: still below 67.5
        {true, 5, 2, 0, 5},  // 68.2 degrees
    };
    for (const Case& c : cases) {
        KnobRig k;
        k.knob.set_value_program(0.3, 1);
        k.rig.window.click({50, 45}, MouseClick::Left);
        if (c.start_vertical) {
            // Three straight-up moves lock the vertical axis before the diagonal begins.
            k.move(0, -1, 3);
            ASSERT_EQ(k.knob.get_behaviour().get_axis_mode(), 1);
        }
        // Ten moves let the axis settle, so each of the next five adds step / 200 to the target on
        // the final axis.
        k.move(c.dx, -c.dy, 10);
        const double before = k.knob.get_behaviour().get_target();
        k.move(c.dx, -c.dy, 5);
        EXPECT_EQ(k.knob.get_behaviour().get_axis_mode(), c.axis) << c.dx << "," << c.dy;
        EXPECT_NEAR(k.knob.get_behaviour().get_target() - before, 5.0 * c.step / 200.0, 1e-12)
            << c.dx << "," << c.dy;
    }
}

TEST(Knob, ReleaseMidGlideFinishesWithTheGlideSource) {
    KnobRig k;
    k.rig.window.click({50, 45}, MouseClick::Left);
    // 40 pixels up set the goal to 0.2; one tick moves the value only part of the way.
    k.move(0, -1, 40);
    k.tick(1);
    ASSERT_FALSE(k.rig.listener.changes.empty());
    EXPECT_EQ(k.rig.listener.changes.back().second, 200);
    const std::size_t held = k.rig.listener.changes.size();
    const int timer = k.timer();

    // A press with no buttons is the release. It ends the gesture once with source 200 and drops
    // the capture, while the glide goes on.
    k.rig.window.click({50, 45}, 0);
    EXPECT_EQ(k.rig.listener.ended, (std::vector<int>{200}));
    EXPECT_EQ(k.rig.window.get_capture_handler(), nullptr);
    EXPECT_LT(k.knob.get_value(), 0.2) << "released mid-glide";
    EXPECT_TRUE(k.knob.is_released());
    // The rest of the glide reports source 50. Once settled, the knob goes idle, clears its
    // released flag and removes its timer.
    k.tick(100);
    EXPECT_NEAR(k.knob.get_value(), 0.2, 1e-9);
    ASSERT_GT(k.rig.listener.changes.size(), held);
    for (std::size_t i = held; i < k.rig.listener.changes.size(); ++i)
        EXPECT_EQ(k.rig.listener.changes[i].second, 50);
    EXPECT_EQ(k.knob.get_mode(), PotBehaviour::Idle) << "settled";
    EXPECT_FALSE(k.knob.is_released());
    EXPECT_EQ(k.rig.window.get_timer_periods().count(timer), 0u);
}

TEST(Knob, RefusedChangeEndsTheDrag) {
    KnobRig k;
    k.rig.window.click({50, 45}, MouseClick::Left);
    k.move(0, -1, 20);
    // The first tick's change is refused, which cancels the whole drag: the value stays 0, and the
    // capture and every timer are dropped.
    k.rig.listener.accept = false;
    k.tick(1);
    EXPECT_EQ(k.knob.get_value(), 0.0);
    EXPECT_EQ(k.knob.get_mode(), PotBehaviour::Idle);
    EXPECT_EQ(k.rig.window.get_capture_handler(), nullptr);
    EXPECT_TRUE(k.rig.window.get_timer_periods().empty());
}

TEST(Knob, TheWheelStepsTheValueAsAGestureOfItsOwn) {
    struct Case {
        const char* name;
        double start;
        int notches;
        int modifiers;
        double expected;
    };
    // Each case is one wheel event, reported as exactly one change and one end, both with source
    // 200. Shift uses the finer step, and a step past 1 is clamped there.
    const Case cases[] = {
        {"one notch up", 0.5, 1, 0, 0.5 + Knob::WheelStep},
        {"three notches down", 0.5, -3, 0, 0.5 - 3 * Knob::WheelStep},
        {"fine with Shift", 0.5, 2, MouseClick::Shift, 0.5 + 2 * Knob::WheelFineStep},
        {"stops at the top", 1.0 - Knob::WheelStep / 2, 4, 0, 1.0},
    };
    for (const Case& c : cases) {
        KnobRig k;
        k.knob.set_value_program(c.start, 1);
        k.rig.listener.changes.clear();
        k.rig.window.wheel({50, 50}, c.notches, c.modifiers);
        EXPECT_NEAR(k.knob.get_value(), c.expected, 1e-12) << c.name;
        ASSERT_EQ(k.rig.listener.changes.size(), 1u) << c.name;
        EXPECT_EQ(k.rig.listener.changes.back().second, 200) << c.name;
        EXPECT_EQ(k.rig.listener.ended, (std::vector<int>{200})) << c.name;
    }
    // Nothing moves at the end of the range, while disabled, or while the knob is dragged.
    KnobRig top;
    top.knob.set_value_program(1.0, 1);
    top.rig.listener.changes.clear();
    top.rig.window.wheel({50, 50}, 1);
    EXPECT_TRUE(top.rig.listener.changes.empty());
    EXPECT_TRUE(top.rig.listener.ended.empty());
    KnobRig off;
    off.knob.disable();
    off.rig.window.wheel({50, 50}, 1);
    EXPECT_EQ(off.knob.get_value(), 0.0);
    KnobRig held;
    held.rig.window.click({50, 45}, MouseClick::Left);
    held.rig.window.wheel({50, 50}, 5);
    EXPECT_EQ(held.knob.get_value(), 0.0);
    // Beside the knob the wheel reaches nothing.
    KnobRig beside;
    beside.rig.window.wheel({5, 5}, 1);
    EXPECT_EQ(beside.knob.get_value(), 0.0);
}

TEST(Knob, LowerCornersSpinWhileHeld) {
    struct Case {
        Point click;
        double direction;
    };
    // The knob's box runs from (30, 30) to (70, 70).
    const Case cases[] = {{{32, 68}, -1.0}, {{68, 68}, 1.0}};
    // A press in the lower left corner spins the value down, and one in the lower right spins it
    // up. After release the spin slows to Idle within 200 ticks without reversing, and every
    // change keeps source 200.
    for (const Case& c : cases) {
        KnobRig k;
        k.knob.set_value_program(0.5, 1);
        k.rig.listener.changes.clear();
        k.rig.window.click(c.click, MouseClick::Left);
        ASSERT_EQ(k.knob.get_mode(), PotBehaviour::Spin);
        k.tick(30);
        EXPECT_GT((k.knob.get_value() - 0.5) * c.direction, 0.0);
        const double held = k.knob.get_value();
        k.rig.window.click(c.click, 0);
        k.tick(200);
        EXPECT_EQ(k.knob.get_mode(), PotBehaviour::Idle) << "the spin dies out";
        EXPECT_GE((k.knob.get_value() - held) * c.direction, 0.0) << "never turns back";
        for (const auto& [value, source] : k.rig.listener.changes)
            EXPECT_EQ(source, 200);
    }
}

TEST(Knob, SidewaysMoveSetsTheSpinRateAtOnce) {
    KnobRig k;
    k.knob.set_value_program(0.5, 1);
    k.rig.window.click({68, 68}, MouseClick::Left);
    // The press is in the lower right corner; in plain capture this move is absolute, 100 pixels
    // right of the press.
    k.rig.window.move({68 + 100, 68}); // plain capture: absolute positions
    k.tick(1);
    // For that 100-pixel offset the rate is 100 × 100 / 65536 ≈ 0.153 per second of fake time, so
    // one 0.03 tick adds about 0.0046 to 0.5.
    EXPECT_NEAR(k.knob.get_behaviour().get_velocity(), 100.0 * 100.0 / 65536.0, 1e-6);
    EXPECT_NEAR(k.knob.get_value(), 0.5 + 0.03 * 100.0 * 100.0 / 65536.0, 1e-6);
}

TEST(Knob, MagnetsHoldTheGoal) {
    KnobRig k;
    // The goal is the magnet nearest the target; at 0.25, equally far from 0 and 0.5, it stays at
    // 0.
    k.knob.set_magnets({0.0, 0.5, 1.0});
    k.rig.window.click({50, 45}, MouseClick::Left);
    k.move(5, 0, 10); // target 0.25: its nearest magnet is the goal already
    EXPECT_EQ(k.knob.get_behaviour().get_goal(), 0.0);
    // 80 pixels in all give 0.4, nearer 0.5, and the goal moves there.
    k.move(5, 0, 6); // target 0.4
    EXPECT_EQ(k.knob.get_behaviour().get_goal(), 0.5);
}

TEST(Knob, CompatibleMouseUsesPlainCaptureAndAbsolutePositions) {
    KnobRig k;
    ControlInterface::set_compatible_mouse(true);
    k.rig.window.click({50, 45}, MouseClick::Left);
    EXPECT_EQ(k.rig.window.get_capture_mode(), MouseCapture::Plain);
    // The first move repeats the press point and adds nothing; the loop then climbs 40 pixels, 44
    // down to 5, for a goal of 40/200 = 0.2.
    k.rig.window.move({50, 45});
    for (int y = 44; y >= 5; --y)
        k.rig.window.move({50, y});
    EXPECT_NEAR(k.knob.get_behaviour().get_goal(), 40.0 / 200.0, 1e-9);
}

TEST(Knob, MouseModeIsAskedOnceAtTheDragStartAndHeldToItsEnd) {
    gui_test::MouseModeProbe probe;
    KnobRig k;
    k.rig.window.click({50, 45}, MouseClick::Left);
    // The probe counts how often the mouse mode is asked for; one press asks once.
    EXPECT_EQ(probe.asked, 1);
    EXPECT_EQ(k.rig.window.get_capture_mode(), MouseCapture::Relative);
    // Switched mid-drag: the motion is still read as the relative motion it is.
    probe.compatible = true;
    k.move(5, 0, 4);
    EXPECT_EQ(probe.asked, 1);
    // Four moves of 5 pixels are read as relative motion: 20/200 = 0.1.
    EXPECT_NEAR(k.knob.get_behaviour().get_target(), 20.0 / 200.0, 1e-9);
    k.rig.window.click({50, 45}, 0);
    // 1000 ticks let the released knob settle. The next press asks again and now gets plain
    // capture.
    k.tick(1000);
    k.rig.window.click({50, 45}, MouseClick::Left);
    EXPECT_EQ(probe.asked, 2);
    EXPECT_EQ(k.rig.window.get_capture_mode(), MouseCapture::Plain);
}

TEST(Knob, DragPictureShowsOnlyWhileDragging) {
    SolidPic drag{{40, 40}, 0x808080};
    KnobRig k;
    k.knob.clear_pointer_picture();
    // The 40 by 40 grey picture with hotspot (20, 20) covers the knob's box, so pixel (40, 40)
    // shows it only while dragging.
    k.knob.set_drag_picture(&drag, {20, 20});
    k.rig.repaint();
    EXPECT_NE(k.rig.pixel(40, 40), 0x808080u);
    k.rig.window.click({50, 45}, MouseClick::Left);
    k.rig.repaint();
    EXPECT_EQ(k.rig.pixel(40, 40), 0x808080u);
    k.rig.window.click({50, 45}, 0);
    k.rig.repaint();
    EXPECT_NE(k.rig.pixel(40, 40), 0x808080u);
}

TEST(Knob, HidingCancelsTheDrag) {
    KnobRig k;
    k.rig.window.click({50, 45}, MouseClick::Left);
    // Closing the window mid-drag must end the drag and release the capture.
    k.rig.window.close();
    EXPECT_EQ(k.knob.get_mode(), PotBehaviour::Idle);
    EXPECT_EQ(k.rig.window.get_capture_handler(), nullptr);
}
