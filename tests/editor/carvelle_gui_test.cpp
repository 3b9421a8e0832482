/*
 * Drives the delay plug-in's editor end to end in an offscreen window. Each test builds an
 * EditorRig, which joins an Algo, a RecordingHost and the CarvelleGui. It then clicks, drags,
 * types or changes parameters, and checks the algorithm's values, the controls, the pixels and the
 * recorded host calls. The host passes accepted changes into the algorithm and back to the editor
 * through param_changed, as the plug-in's own notification does. Time stands still except in
 * tick(), which moves a shared fake clock on by 30 ms and fires every window timer, so
 * timer-driven editor work runs at known points. The concurrent tests notify from a second thread
 * and check that values only reach the screen on the timer.
 */
#include "dsp/algo.h"
#include "editor/carvelle_gui.h"
#include "editor/editor_layout.h"
#include "framework/host_dsp_interface.h"
#include "framework/host_gui_interface.h"
#include "framework/normalized_param_interface.h"
#include "gui/messages.h"
#include "gui/offscreen_window.h"
#include "presets/program_slot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace diviva;

namespace {

// Shared clock, installed as the controls' clock by EditorRig's constructor. Only tick() and test
// code move it, so timer behaviour repeats from run to run.
double fake_now = 0.0;
double read_fake_now() {
    return fake_now;
}

// Parameter indices are written as a group's first index plus an offset. Flags is parameter 0, and
// the bit with value 32 in its integer value turns the second line on.
constexpr int user = EventListenerInterface::SourceUser;
constexpr int line1_feedback = 55 + 9;
constexpr int line1_filter_type = 55 + 13;
constexpr int tap2_level = 7 + 12 + 4;
constexpr int flags = 0;
constexpr int line_two_bit = 32;

// What the editor asked of the plug-in, in order. Changes it accepts reach the algorithm and
// come back to the editor as the plug-in's own notification does.
struct RecordingHost : zevu::HostGuiInterface {
    // One recorded request. index is -1 for a whole-program load, and value is 0 for claims and
    // releases.
    struct Call {
        std::string what;
        int index;
        float value;
        int priority;
    };
    zevu::DspInterface* algo = nullptr;
    zevu::GuiInterface* gui = nullptr;
    std::vector<Call> calls;
    // When set, resize_window answers -1, like a host that refuses the new size.
    bool refuse_resize = false;

    double get_num_property(const char*) override { return 0.0; }
    std::string get_str_property(const char*) override { return {}; }
    bool can_change_param(int, int) override { return true; }
    bool claim_param(int index, int priority) override {
        calls.push_back({"claim", index, 0.0f, priority});
        return true;
    }
    void release_param(int index, int priority) override {
        calls.push_back({"release", index, 0.0f, priority});
    }
    // Accepts every change: it records the change, sets the parameter, and sends it back to the
    // editor. The editor therefore sees its own edits return as host notifications.
    bool change_param_automated(int index, float value, int priority) override {
        calls.push_back({"change", index, value, priority});
        algo->use_param(index)->change_normalized(value);
        gui->param_changed(index, value, priority);
        return true;
    }
    // Loads the slot, then reports every parameter's new normalised value to the editor at the
    // call's priority.
    void apply_program(const zevu::ProgramSlot& slot, int priority) override {
        calls.push_back({"program", -1, 0.0f, priority});
        algo->load_program(slot);
        for (int i = 0; i < algo->get_nbr_params(); ++i)
            gui->param_changed(i, algo->use_param(i)->get_normalized(), priority);
    }
    int resize_window(int, int) override { return refuse_resize ? -1 : 0; }
    std::string get_settings_location() override { return {}; }
    zevu::MidiMgr* use_midi_mgr() override { return nullptr; }

    // Counts one kind of call for one parameter; each match adds a bool, as 0 or 1.
    int count(const std::string& what, int index) const {
        int n = 0;
        for (const Call& c : calls)
            n += c.what == what && c.index == index;
        return n;
    }
};

// Members are destroyed in reverse order, so the editor goes before the window and algorithm it
// points to.
struct EditorRig {
    Algo algo;
    RecordingHost host;
    OffscreenWindow window{{editor_size.width, editor_size.height}};
    CarvelleGui gui;

    EditorRig() {
        // The fake clock is installed first, so everything built after it reads fake time.
        ControlInterface::set_clock(read_fake_now);
        algo.init();
        host.algo = &algo;
        host.gui = &gui;
        // The editor is given its plug-in, host and window before init(). set_default_state() then
        // sets up its starting layout.
        gui.set_plugin(&algo);
        gui.set_host_gui(&host);
        gui.set_window(&window);
        gui.init();
        gui.set_default_state();
    }
    ~EditorRig() {
        // Tests may end with the editor open or closed, so only an open window is closed before
        // shutdown.
        if (window.is_open()) gui.close();
        gui.shutdown();
    }
    void open() {
        ASSERT_EQ(gui.open(nullptr), 0);
        // The first paint a platform window gets when it appears.
        window.redraw({0, 0, editor_size.width, editor_size.height});
        window.paint();
    }
    float normalized(int index) { return algo.use_param(index)->get_normalized(); }
    // Ticks every timer the window runs, 30 ms apart.
    void tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            fake_now += 0.03;
            // Iterates a copy of the timer table, so timers started or stopped by a tick only
            // change the next round.
            const std::map<int, int> timers = window.get_timer_periods();
            for (const auto& [id, period] : timers)
                window.tick(id, fake_now);
        }
        // One paint after all the ticks draws whatever the timers invalidated.
        window.paint();
    }
    Point centre_of(int index) {
        // The control's position is used as the point to click on it.
        ControlInterface* c = gui.get_param_control(index);
        return c->get_position();
    }
    std::vector<std::uint32_t> pixels_in(Box b) const {
        std::vector<std::uint32_t> out;
        // Reads row by row, excluding the right and bottom edges, for comparing a region before
        // and after.
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x)
                out.push_back(window.get_image().at(x, y));
        return out;
    }
};

Box around(Point p, int r) {
    // A square 2r wide centred on p.
    return {p.x - r, p.y - r, p.x + r, p.y + r};
}

} // namespace

TEST(CarvelleGui, BuildsBothBandsFromTheSkinAndBindsEveryPanelKnob) {
    EditorRig rig;
    rig.open();
    // Program 0 runs one line: four rows, the calm bottom band.
    EXPECT_EQ(rig.gui.get_line_count(), 1);
    EXPECT_EQ(rig.window.get_content_size().height, editor_size.height);
    for (int tap = 1; tap <= 4; ++tap)
        for (const KnobPlace& k : tap_knobs) {
            // Each tap knob must sit at its skin position inside its tap's group, converted to
            // window coordinates.
            const LayoutPoint at = in_window(tap_group(tap), k.centre);
            ControlInterface* c = rig.gui.get_param_control(tap_first_param(tap) + k.param);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->get_position().x, at.x);
            EXPECT_EQ(c->get_position().y, at.y);
        }
    for (int line = 1; line <= 2; ++line)
        for (const KnobPlace& k : delay_line_knobs)
            EXPECT_NE(rig.gui.get_param_control(delay_line_first_param(line) + k.param), nullptr);
    EXPECT_NE(rig.gui.get_param_control(2), nullptr);
    EXPECT_NE(rig.gui.get_param_control(3), nullptr);
    // Every bound control starts at its parameter's value.
    for (int i = 0; i < rig.algo.get_nbr_params(); ++i)
        if (ControlInterface* c = rig.gui.get_param_control(i)) {
            EXPECT_NEAR(c->get_value(), rig.normalized(i), 1e-6) << i;
        }
    // Drawn: the first delay line's band is not blank.
    const std::vector<std::uint32_t> band = rig.pixels_in({0, 130, 500, 230});
    EXPECT_GT(
        std::count_if(band.begin(), band.end(), [&](std::uint32_t p) { return p != band[0]; }),
        1000);
}

TEST(CarvelleGui, DraggingAKnobClaimsChangesAndReleasesAtUserPriority) {
    EditorRig rig;
    rig.open();
    const float before = rig.normalized(line1_feedback);
    const Point at = rig.centre_of(line1_feedback);
    // Press, then forty moves that all report the same point one pixel up, then release. Forty
    // ticks let every timer-driven step run before values are read.
    rig.window.click(at, MouseClick::Left);
    rig.tick();
    for (int i = 0; i < 40; ++i)
        rig.window.move({at.x, at.y - 1});
    rig.tick();
    rig.window.click(at, 0);
    rig.tick(40);
    const float after = rig.normalized(line1_feedback);
    // Dragging up must raise the value by more than a tenth of its range.
    EXPECT_GT(after, before + 0.1f);
    ASSERT_GE(rig.host.calls.size(), 3u);
    EXPECT_EQ(rig.host.calls.front().what, "claim");
    EXPECT_EQ(rig.host.calls.front().index, line1_feedback);
    EXPECT_EQ(rig.host.calls.front().priority, user);
    EXPECT_GT(rig.host.count("change", line1_feedback), 0);
    EXPECT_GT(rig.host.count("release", line1_feedback), 0);
    // No other parameter may be touched, and changes go out at the user priority or at 50.
    for (const auto& c : rig.host.calls) {
        EXPECT_EQ(c.index, line1_feedback);
        if (c.what == "change") {
            EXPECT_TRUE(c.priority == user || c.priority == 50);
        }
    }
    // The display shows the dragged parameter and its value.
    NumericParamMgr* shown = rig.gui.use_display().get_selected_panel();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->use_name_box().get_text(), "D1 fdbk");
    char text[128];
    auto* p = rig.algo.use_param(line1_feedback);
    p->get_display(text, 128, p->get_value());
    EXPECT_EQ(shown->use_value_box().get_text(), text);
}

TEST(CarvelleGui, ClickingAFilterTypeCellSelectsThatType) {
    EditorRig rig;
    rig.open();
    const Point sw = rig.centre_of(line1_filter_type);
    struct Case {
        int cell;
        float value;
    };
    // Cells are clicked out of order so each click changes the type. The four types sit in thirds
    // of 0..1.
    for (const Case c : {Case{2, 2.0f / 3}, Case{1, 1.0f / 3}, Case{3, 1.0f}, Case{0, 0.0f}}) {
        const LayoutBox cell = grid_cell(filter_type_grid, c.cell);
        // Five pixels inside the cell's top-left corner, with the cell given relative to the
        // switch.
        const Point p{sw.x + cell.left + 5, sw.y + cell.top + 5};
        rig.window.click(p, MouseClick::Left);
        rig.window.click(p, 0);
        rig.tick();
        EXPECT_NEAR(rig.normalized(line1_filter_type), c.value, 1e-6) << c.cell;
    }
    EXPECT_EQ(rig.host.calls.back().index, line1_filter_type);
}

TEST(CarvelleGui, TypedValuesReachTheFocusedKnobsParameter) {
    EditorRig rig;
    rig.open();
    const Point at = rig.centre_of(line1_feedback);
    rig.window.click(at, MouseClick::Left);
    rig.window.click(at, 0);
    rig.tick();
    // Calls made while focusing the knob are dropped, so only the typed edit is counted.
    rig.host.calls.clear();
    // The value box's text area is placed relative to the parameter-name group.
    const LayoutBox area =
        text_area(panel_value_box)
            .moved({group_box(LayoutGroup::ParamName).left, group_box(LayoutGroup::ParamName).top});
    const Point box{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    auto type = [&](const char* text) {
        rig.window.click(box, MouseClick::Left);
        rig.window.click(box, 0);
        ASSERT_TRUE(rig.window.is_text_input_active());
        rig.window.set_input_text(text);
        rig.window.finish_text_input(true);
        rig.tick();
    };
    type("70");
    bool ok = false;
    // The parsed value is the reference, so the test does not depend on the feedback parameter's
    // units.
    const double seventy = rig.algo.use_param(line1_feedback)->parse("70", ok);
    ASSERT_TRUE(ok);
    EXPECT_NEAR(rig.algo.use_param(line1_feedback)->get_value(), seventy, 1e-6);
    EXPECT_NEAR(rig.gui.get_param_control(line1_feedback)->get_value(),
                rig.normalized(line1_feedback), 1e-6);
    // One typed value makes exactly one claim, one change and one release.
    EXPECT_EQ(rig.host.count("claim", line1_feedback), 1);
    EXPECT_EQ(rig.host.count("change", line1_feedback), 1);
    EXPECT_EQ(rig.host.count("release", line1_feedback), 1);
    const float kept = rig.normalized(line1_feedback);
    // Text that does not parse leaves the value as it was and sends no change.
    type("no number");
    EXPECT_EQ(rig.normalized(line1_feedback), kept);
    EXPECT_EQ(rig.host.count("change", line1_feedback), 1);
}

TEST(CarvelleGui, TheLineSwitchWritesTheFlagBitAndSwapsTheLayout) {
    EditorRig rig;
    rig.open();
    // The area below the one-line rows, which the second line's rows change.
    const Box bottom{0, rows_height_one_line + 10, 500, 410};
    const LayoutBox ff = control_box(line_two_flip_flop)
                             .moved({group_box(line_two_flip_flop.group).left,
                                     group_box(line_two_flip_flop.group).top});
    const Point p{ff.left + 8, ff.top + 8};
    // The one-line picture is kept for comparison after switching back.
    const std::vector<std::uint32_t> one_line = rig.pixels_in(bottom);

    rig.window.click(p, MouseClick::Left);
    rig.window.click(p, 0);
    rig.tick();
    EXPECT_EQ(rig.gui.get_line_count(), 2);
    // Flags is read as an integer whose bits are switches.
    const int bits = static_cast<int>(std::floor(rig.algo.use_param(flags)->get_value()));
    EXPECT_NE(bits & line_two_bit, 0);
    EXPECT_EQ(rig.host.count("change", flags), 1);
    // The claim comes first and the release last, framing the single change.
    EXPECT_EQ(rig.host.calls.front().what, "claim");
    EXPECT_EQ(rig.host.calls.back().what, "release");
    EXPECT_NE(rig.pixels_in(bottom), one_line);
    // The second line's knobs answer clicks now.
    EXPECT_TRUE(rig.gui.get_param_control(88 + 9)->is_visible());

    // The host switches back to one line: the layout follows on the editor's timer.
    auto* fp = rig.algo.use_param(flags);
    // The host clears the bit directly and notifies at priority 100, bypassing RecordingHost, so
    // no new change is recorded.
    const float one = fp->to_normalized(bits & ~line_two_bit);
    fp->change_normalized(one);
    rig.gui.param_changed(flags, one, 100);
    rig.tick();
    EXPECT_EQ(rig.gui.get_line_count(), 1);
    // Back at one line, the bottom region matches its first picture pixel for pixel.
    EXPECT_EQ(rig.pixels_in(bottom), one_line);
    EXPECT_EQ(rig.host.count("change", flags), 1);
}

TEST(CarvelleGui, ARefusedResizeKeepsTheLayout) {
    EditorRig rig;
    rig.open();
    rig.host.refuse_resize = true;
    rig.gui.set_line_count(2);
    // The refused resize leaves the editor at one line.
    EXPECT_EQ(rig.gui.get_line_count(), 1);
}

TEST(CarvelleGuiConcurrent, HostChangesFromAnotherThreadAreDrawnOnTheEditorsTimer) {
    EditorRig rig;
    rig.open();
    const Point knob = rig.centre_of(tap2_level);
    const std::vector<std::uint32_t> before = rig.pixels_in(around(knob, 10));
    // The target is the end of the range farther from the current value, so the knob must visibly
    // move.
    const float target = rig.normalized(tap2_level) > 0.5f ? 0.0f : 1.0f;
    // Ramps the level in 101 steps from a second thread, setting each value in the algorithm and
    // notifying the editor.
    std::thread automation([&] {
        for (int i = 0; i <= 100; ++i) {
            const float v = target * static_cast<float>(i) / 100.0f;
            rig.algo.use_param(tap2_level)->change_normalized(v);
            rig.gui.param_changed(tap2_level, v, 100);
        }
    });
    automation.join();
    // Nothing moved on the automation's thread.
    rig.window.paint();
    EXPECT_EQ(rig.pixels_in(around(knob, 10)), before);
    // The tick picks up the last value, which is target.
    rig.tick();
    EXPECT_NEAR(rig.gui.get_param_control(tap2_level)->get_value(), target, 1e-6);
    EXPECT_NE(rig.pixels_in(around(knob, 10)), before);
    // A change from the plug-in is never sent back.
    EXPECT_EQ(rig.host.count("change", tap2_level), 0);
}

// Two thousand notifications race with fifty pick-ups. The last notification is 0.25, and one more
// pick-up after join must show it, whatever order the earlier ones were picked up in.
TEST(CarvelleGuiConcurrent, PickupRacesWithAutomationWithoutLosingTheLastValue) {
    EditorRig rig;
    rig.open();
    std::thread automation([&] {
        for (int i = 0; i < 2000; ++i) {
            const float v = static_cast<float>(i % 100) / 100.0f;
            rig.gui.param_changed(line1_feedback, v, 100);
        }
        rig.gui.param_changed(line1_feedback, 0.25f, 100);
    });
    for (int i = 0; i < 50; ++i)
        rig.gui.pick_up_changes();
    automation.join();
    rig.gui.pick_up_changes();
    EXPECT_NEAR(rig.gui.get_param_control(line1_feedback)->get_value(), 0.25, 1e-6);
}

TEST(CarvelleGui, OpensAndClosesRepeatedly) {
    EditorRig rig;
    rig.gui.set_default_state(); // a second build changes nothing
    EXPECT_EQ(rig.gui.get_line_count(), 1);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(rig.gui.open(nullptr), 0);
        EXPECT_TRUE(rig.window.is_open());
        // An open editor runs at least one timer, and closing stops them all.
        EXPECT_FALSE(rig.window.get_timer_periods().empty());
        rig.gui.close();
        EXPECT_FALSE(rig.window.is_open());
        EXPECT_TRUE(rig.window.get_timer_periods().empty());
    }
    // Changes while closed show at the next open.
    rig.algo.use_param(line1_feedback)->change_normalized(0.9f);
    rig.gui.param_changed(line1_feedback, 0.9f, 100);
    rig.open();
    EXPECT_NEAR(rig.gui.get_param_control(line1_feedback)->get_value(), 0.9, 1e-6);
}

TEST(CarvelleGui, SizesAndLights) {
    // An editor never initialised still reports 500 by 422.
    CarvelleGui gui;
    int w = 0, h = 0;
    gui.get_size(w, h);
    EXPECT_EQ(w, 500);
    EXPECT_EQ(h, 422);
    EditorRig rig;
    // Once built, the open size keeps the same height.
    rig.gui.get_open_size(w, h);
    EXPECT_EQ(h, 422);
    // set_param_light chooses the control's overlay index, and 0 sets it back.
    rig.gui.set_param_light(line1_feedback, 2);
    EXPECT_EQ(rig.gui.get_param_control(line1_feedback)->get_overlay_index(), 2);
    rig.gui.set_param_light(line1_feedback, 0);
    EXPECT_EQ(rig.gui.get_param_control(line1_feedback)->get_overlay_index(), 0);
}

namespace {

// More indices for the tests below, written as a group's first index plus an offset.
constexpr int line1_time = 55 + 5;
constexpr int line1_pan = 55 + 1;
constexpr int tap1_time = 7;
constexpr int predelay_level = 2;
constexpr int tempo = 1;

// Press and release at one point with the same buttons and modifiers held, then one tick so the
// timers act on the click.
void press_and_release(EditorRig& rig, Point p, int buttons = MouseClick::Left, int mods = 0) {
    rig.window.click(p, buttons, mods);
    rig.window.click(p, 0, mods);
    rig.tick();
}

// Moves a captured pointer up one pixel at a time, as a hidden cursor held at its anchor reports.
void drag_up(EditorRig& rig, int pixels) {
    // One tick after the press. Each one-pixel move is then taken from the current capture anchor
    // and followed by its own tick.
    rig.tick();
    for (int i = 0; i < pixels; ++i) {
        const Point a = rig.window.get_capture_anchor();
        rig.window.move({a.x, a.y - 1});
        rig.tick();
    }
}

Point middle(const ControlInterface& c) {
    // Centre of the control's box, which is given relative to the control's position.
    const Box b = c.get_bbox();
    const Point at = c.get_position();
    return {at.x + (b.left + b.right) / 2, at.y + (b.top + b.bottom) / 2};
}

void type_into(EditorRig& rig, TextBox& box, const char* text) {
    // Clicking the box starts text input. The text is then set and confirmed, and a tick lets the
    // editor apply it.
    press_and_release(rig, middle(box));
    ASSERT_TRUE(rig.window.is_text_input_active());
    rig.window.set_input_text(text);
    rig.window.finish_text_input(true);
    rig.tick();
}

std::string display_of(EditorRig& rig, int index) {
    // The parameter's own display text, for comparing with what the editor shows.
    char text[128];
    auto* p = rig.algo.use_param(index);
    p->get_display(text, 128, p->get_value());
    return text;
}

} // namespace

TEST(CarvelleGui, TheDisplayShowsTheLastFocusedKnobsPanelOnly) {
    EditorRig rig;
    rig.open();
    // Focus moves from the time knob to the level knob. Only the last focused knob keeps focus and
    // owns the display.
    press_and_release(rig, rig.centre_of(line1_time));
    EXPECT_TRUE(rig.gui.get_param_control(line1_time)->is_focused());
    press_and_release(rig, rig.centre_of(tap2_level));
    NumericParamMgr* shown = rig.gui.use_display().get_selected_panel();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->get_param_index(), tap2_level);
    EXPECT_FALSE(rig.gui.get_param_control(line1_time)->is_focused());
    EXPECT_TRUE(rig.gui.get_param_control(tap2_level)->is_focused());
    EXPECT_EQ(shown->use_name_box().get_text(), "Tap 2 level");
    EXPECT_EQ(shown->use_value_box().get_text(), display_of(rig, tap2_level));
    // Tap levels have an oscillator: the second slot shows its five controls, drawn.
    EXPECT_EQ(shown->use_lfo_group().get_control_count(), 5);
    EXPECT_TRUE(shown->use_lfo_period_knob().is_visible());
    // Pixels of the oscillator slot while its controls are drawn.
    const LayoutBox lfo = group_box(LayoutGroup::ParamLfo);
    const std::vector<std::uint32_t> with_lfo =
        rig.pixels_in({lfo.left, lfo.top, lfo.right, lfo.bottom});

    // The pre-delay level has none: the slot is empty and its background shows again.
    press_and_release(rig, rig.centre_of(predelay_level));
    shown = rig.gui.use_display().get_selected_panel();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->get_param_index(), predelay_level);
    EXPECT_EQ(shown->use_lfo_group().get_control_count(), 0);
    // With no oscillator the slot's pixels change, and the tap panel's period knob is hidden.
    EXPECT_NE(rig.pixels_in({lfo.left, lfo.top, lfo.right, lfo.bottom}), with_lfo);
    NumericParamMgr* tap_panel = rig.gui.find_panel(tap2_level);
    ASSERT_NE(tap_panel, nullptr);
    EXPECT_FALSE(tap_panel->use_lfo_period_knob().is_visible());
}

TEST(CarvelleGui, ThePanelsOscillatorControlsDriveTheirOwnParameters) {
    EditorRig rig;
    rig.open();
    // The pan's oscillator period, depth and waveform are the next three indices after it.
    const int period = line1_pan + 1, depth = line1_pan + 2, waveform = line1_pan + 3;
    press_and_release(rig, rig.centre_of(line1_pan));
    NumericParamMgr* panel = rig.gui.use_display().get_selected_panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->get_lfo_period_index(), period);
    // The panel's period knob is the control the editor binds to the period parameter.
    EXPECT_EQ(rig.gui.get_param_control(period), &panel->use_lfo_period_knob());

    // Dragging the period knob changes the period, framed for the host.
    rig.host.calls.clear();
    const float before = rig.normalized(period);
    const Point at = panel->use_lfo_period_knob().get_position();
    rig.window.click(at, MouseClick::Left);
    for (int i = 0; i < 40; ++i)
        rig.window.move({at.x, at.y - 1});
    rig.window.click(at, 0);
    rig.tick(40);
    EXPECT_GT(rig.normalized(period), before + 0.05f);
    EXPECT_EQ(rig.host.calls.front().what, "claim");
    EXPECT_EQ(rig.host.calls.front().index, period);
    EXPECT_GT(rig.host.count("change", period), 0);
    EXPECT_EQ(panel->use_lfo_period_box().get_text(), display_of(rig, period));

    // Each waveform picture selects its own waveform.
    Switch& sw = panel->use_lfo_waveform_switch();
    // Waveform cells are clicked in mixed order. lfo_waveform_of maps a cell to one of ten values,
    // spread over 0..1 in ninths.
    for (int i : {4, 0, 7, 9, 2}) {
        const LayoutBox cell = grid_cell(lfo_waveform_grid, i);
        const Point p{sw.get_position().x + cell.left + 4, sw.get_position().y + cell.top + 4};
        press_and_release(rig, p);
        EXPECT_NEAR(rig.normalized(waveform), lfo_waveform_of[i] / 9.0f, 1e-6) << i;
    }

    // A typed depth reaches the depth parameter and its knob.
    type_into(rig, panel->use_lfo_depth_box(), "50");
    bool ok = false;
    const double fifty = rig.algo.use_param(depth)->parse("50", ok);
    ASSERT_TRUE(ok);
    EXPECT_NEAR(rig.algo.use_param(depth)->get_value(), fifty, 1e-6);
    EXPECT_NEAR(panel->use_lfo_depth_knob().get_value(), rig.normalized(depth), 1e-6);
    EXPECT_EQ(panel->use_lfo_depth_box().get_text(), display_of(rig, depth));
}

TEST(CarvelleGui, ARightDragMovesTheSameControlOfTheOtherLine) {
    struct Case {
        const char* name;
        int modifiers;
    };
    for (const Case c : {Case{"same value", 0}, Case{"mirrored", MouseClick::Control},
                         Case{"same change", MouseClick::Shift},
                         Case{"opposite change", MouseClick::Shift | MouseClick::Control}}) {
        EditorRig rig;
        rig.open();
        const int own = line1_time, partner = line1_time + 33;
        rig.algo.use_param(partner)->change_normalized(0.3f);
        rig.gui.param_changed(partner, 0.3f, 100);
        rig.tick();
        const double own_start = rig.normalized(own);
        const Point at = rig.centre_of(own);
        // The right button and the case's modifiers are held through the drag and the release.
        rig.window.click(at, MouseClick::Right, c.modifiers);
        drag_up(rig, 30);
        rig.window.click(at, 0, c.modifiers);
        rig.tick(40);
        const double v = rig.normalized(own), change = v - own_start;
        ASSERT_GT(change, 0.02) << c.name;
        double expected = 0.0;
        // The expected partner value depends on the modifiers, with the partner starting at 0.3.
        // Take the own value going from 0.5 to 0.6. No modifier copies the value: 0.6. Control
        // mirrors it: 0.4. Shift adds the same change: 0.4. Both subtract it: 0.2.
        switch (c.modifiers) {
        case 0: expected = v; break;
        case MouseClick::Control: expected = 1.0 - v; break;
        case MouseClick::Shift: expected = 0.3 + change; break;
        default: expected = 0.3 - change; break;
        }
        EXPECT_NEAR(rig.normalized(partner), expected, 1e-5) << c.name;
        EXPECT_NEAR(rig.gui.get_param_control(partner)->get_value(), expected, 1e-5) << c.name;
        // The host sees the partner's own framed gesture.
        EXPECT_EQ(rig.host.count("claim", partner), 1) << c.name;
        EXPECT_EQ(rig.host.count("release", partner), 1) << c.name;
        EXPECT_GT(rig.host.count("change", partner), 0) << c.name;
    }
    // A left drag moves only its own line.
    EditorRig rig;
    rig.open();
    const float partner_before = rig.normalized(line1_feedback + 33);
    const Point at = rig.centre_of(line1_feedback);
    const float own_before = rig.normalized(line1_feedback);
    rig.window.click(at, MouseClick::Left);
    drag_up(rig, 30);
    rig.window.click(at, 0);
    rig.tick(40);
    EXPECT_GT(rig.normalized(line1_feedback), own_before);
    EXPECT_EQ(rig.normalized(line1_feedback + 33), partner_before);
    EXPECT_EQ(rig.host.count("change", line1_feedback + 33), 0);
}

TEST(CarvelleGui, TheBeatUnitGivesTimeKnobsMagnetsAndBeatTexts) {
    EditorRig rig;
    rig.open();
    auto magnets = [&](int index) {
        auto* knob = dynamic_cast<Knob*>(rig.gui.get_param_control(index));
        return knob != nullptr && knob->get_behaviour().has_magnets();
    };
    // The bit with value 64 in flags selects the beat unit.
    const int beat_bit = 64;
    auto bits = [&] {
        return static_cast<int>(std::floor(rig.algo.use_param(flags)->get_value()));
    };
    const bool beats_at_start = (bits() & beat_bit) != 0;
    ControlInterface& beat_switch = rig.gui.use_misc().use_beat_switch();
    // Two presses: the unit flips, then flips back to how it started.
    for (int round = 0; round < 2; ++round) {
        press_and_release(rig, middle(beat_switch));
        const bool beats = (bits() & beat_bit) != 0;
        EXPECT_EQ(beats, beats_at_start == (round == 1)) << round;
        // Line and tap times and the pan's oscillator period have magnets exactly when beats are
        // on.
        for (int index : {line1_time, line1_time + 33, tap1_time, line1_pan + 1})
            EXPECT_EQ(magnets(index), beats) << index << " round " << round;
        // Level knobs never snap.
        EXPECT_FALSE(magnets(tap2_level));
        // Every panel shows its time in the new unit.
        NumericParamMgr* panel = rig.gui.find_panel(line1_time);
        ASSERT_NE(panel, nullptr);
        char label[128];
        rig.algo.use_param(line1_time)->get_label(label, 128);
        EXPECT_EQ(panel->use_unit_box().get_text(), label);
        EXPECT_EQ(panel->use_value_box().get_text(), display_of(rig, line1_time));
    }
}

TEST(CarvelleGui, TheTempoSpinAndBoxSetTheTempoAndTheTimesFollow) {
    EditorRig rig;
    rig.open();
    GuiMisc& misc = rig.gui.use_misc();
    EXPECT_EQ(misc.use_tempo_box().get_text(), display_of(rig, tempo));
    const double bpm = rig.algo.use_param(tempo)->get_value();

    // The up arrow raises the tempo.
    const Spin& spin = misc.use_tempo_spin();
    const Size arrow = rig.gui.pic("sp_02_up_0")->get_size();
    const Point arrow_at = rig.gui.origin("sp_02_up_0");
    // Centre of the up-arrow picture, moved from the skin origin into the spin's own position.
    const Point up{spin.get_position().x - arrow_at.x + arrow.width / 2,
                   spin.get_position().y - arrow_at.y + arrow.height / 2};
    press_and_release(rig, up);
    EXPECT_GT(rig.algo.use_param(tempo)->get_value(), bpm);
    EXPECT_EQ(misc.use_tempo_box().get_text(), display_of(rig, tempo));
    EXPECT_EQ(rig.host.calls.front().what, "claim");
    EXPECT_EQ(rig.host.calls.front().index, tempo);

    // A typed tempo; shown times follow it outside the beat unit.
    type_into(rig, misc.use_tempo_box(), "90");
    EXPECT_NEAR(rig.algo.use_param(tempo)->get_value(), 90.0, 1e-3);
    EXPECT_EQ(misc.use_tempo_box().get_text(), display_of(rig, tempo));
    // After a tempo change, the line time's panel shows the same text as the parameter.
    EXPECT_EQ(rig.gui.find_panel(line1_time)->use_value_box().get_text(),
              display_of(rig, line1_time));
    // A word is not a tempo, so 90 stays.
    type_into(rig, misc.use_tempo_box(), "fast");
    EXPECT_NEAR(rig.algo.use_param(tempo)->get_value(), 90.0, 1e-3);

    // A host tempo refreshes the spin and nothing else.
    const float quiet = rig.gui.get_param_control(tap2_level)->get_value() > 0.5 ? 0.1f : 0.9f;
    rig.algo.use_param(tap2_level)->change_normalized(quiet);
    rig.algo.use_param(tempo)->change_normalized(rig.algo.use_param(tempo)->to_normalized(133.0));
    rig.gui.tempo_changed(0.0f);
    EXPECT_NEAR(spin.get_value(), rig.normalized(tempo), 1e-6);
    EXPECT_EQ(misc.use_tempo_box().get_text(), display_of(rig, tempo));
    EXPECT_NE(rig.gui.get_param_control(tap2_level)->get_value(), quiet);
}

namespace {
// A host that answers only the can_tempo property; its other calls do nothing or report connected.
struct TempoHost : zevu::HostDspInterface {
    double can_tempo = 0.0;
    double get_num_property(const char* name) override {
        return std::string(name) == "can_tempo" ? can_tempo : 0.0;
    }
    void get_tempo_info(zevu::TempoInfo&) override {}
    bool is_input_connected(int, int) override { return true; }
    bool is_output_connected(int, int) override { return true; }
    zevu::MidiMapSetupInterface* use_midi_mgr() override { return nullptr; }
};
} // namespace

TEST(CarvelleGui, AHostThatSetsTheTempoTakesTheSpinAway) {
    EditorRig rig;
    TempoHost host;
    rig.algo.set_host(&host);
    GuiMisc& misc = rig.gui.use_misc();
    // Each open reads the host's answer again, so alternating it between opens shows and hides the
    // spin.
    for (double can_tempo : {1.0, 0.0, 1.0}) {
        host.can_tempo = can_tempo;
        rig.open();
        const bool host_sets = can_tempo != 0.0;
        EXPECT_EQ(misc.is_tempo_spin_shown(), !host_sets);
        EXPECT_EQ(misc.use_tempo_spin().is_visible(), !host_sets);
        EXPECT_EQ(misc.use_tempo_box().is_enabled(), !host_sets);
        // The box cannot be edited while the host sets the tempo.
        press_and_release(rig, middle(misc.use_tempo_box()));
        EXPECT_EQ(rig.window.is_text_input_active(), !host_sets);
        // An edit left open is cancelled so the next round starts with no text input.
        if (rig.window.is_text_input_active()) rig.window.finish_text_input(false);
        rig.gui.close();
    }
    // host is declared after rig and destroyed before it, so the algorithm is detached from it
    // first.
    rig.algo.set_host(nullptr);
}

TEST(CarvelleGui, TheSetupButtonOpensTheSetupMenu) {
    EditorRig rig;
    rig.open();
    press_and_release(rig, middle(rig.gui.use_setup_button()));
    MenuList* menu = rig.window.get_menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->get_children().empty());
    EXPECT_EQ(menu->get_children().front()->get_label(), "About...");
}

TEST(CarvelleGui, AMemoryButtonMorphsTheEditorToItsMemory) {
    EditorRig rig;
    rig.open();
    const PresetControls& presets = rig.gui.use_misc().use_preset_controls();
    // With a fade time of 0, five ticks are enough to see the memory fully loaded.
    type_into(rig, *presets.fade_time_box, "0");
    EXPECT_EQ(rig.gui.use_presets().get_fade_time(), 0.0);
    press_and_release(rig, middle(*presets.memories[1]));
    rig.tick(5);
    const zevu::ProgramSlot& memory = rig.gui.use_presets().use_memories().use_program(1);
    EXPECT_EQ(presets.name->get_text(), memory.get_name());
    EXPECT_EQ(rig.host.count("program", -1), 1);
    // Parameters 0 and 1, flags and tempo, are left out of the comparison.
    for (int i = 2; i < rig.algo.get_nbr_params(); ++i) {
        EXPECT_NEAR(rig.normalized(i), memory.get_param(i), 1e-6) << i;
        if (ControlInterface* c = rig.gui.get_param_control(i)) {
            EXPECT_NEAR(c->get_value(), memory.get_param(i), 1e-6) << i;
        }
    }
    // The memory menu lists the eight memories under its title line.
    press_and_release(rig, middle(*presets.menu));
    MenuList* menu = rig.window.get_menu();
    ASSERT_NE(menu, nullptr);
    // Nine entries: the title line and eight memories.
    EXPECT_EQ(menu->get_children().size(), 9u);
}

TEST(CarvelleGui, TheWheelStepsAKnobsParameterWithinAHostGesture) {
    EditorRig rig;
    rig.open();
    const float before = rig.normalized(line1_feedback);
    rig.window.wheel(rig.centre_of(line1_feedback), 2);
    rig.tick();
    // Two wheel notches step the value by two WheelSteps.
    EXPECT_NEAR(rig.normalized(line1_feedback), before + 2 * Knob::WheelStep, 1e-6);
    std::vector<std::string> sequence;
    for (const auto& c : rig.host.calls)
        if (c.index == line1_feedback) sequence.push_back(c.what + " " + std::to_string(c.priority));
    // The wheel edit is framed as one gesture, with every call at priority 200.
    EXPECT_EQ(sequence, (std::vector<std::string>{"claim 200", "change 200", "release 200"}));
}
