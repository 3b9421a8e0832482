#include "dsp/algo.h"
#include "editor/carvelle_gui.h"
#include "editor/editor_layout.h"
#include "framework/host_gui_interface.h"
#include "framework/normalized_param_interface.h"
#include "gui/messages.h"
#include "gui/offscreen_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace diviva;

namespace {

double fake_now = 0.0;
double read_fake_now() {
    return fake_now;
}

constexpr int user = EventListenerInterface::SourceUser;
constexpr int line1_feedback = 55 + 9;
constexpr int line1_filter_type = 55 + 13;
constexpr int tap2_level = 7 + 12 + 4;
constexpr int flags = 0;
constexpr int line_two_bit = 32;

// What the editor asked of the plug-in, in order. Changes it accepts reach the algorithm and
// come back to the editor as the plug-in's own notification does.
struct RecordingHost : zevu::HostGuiInterface {
    struct Call {
        std::string what;
        int index;
        float value;
        int priority;
    };
    zevu::DspInterface* algo = nullptr;
    zevu::GuiInterface* gui = nullptr;
    std::vector<Call> calls;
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
    bool change_param_automated(int index, float value, int priority) override {
        calls.push_back({"change", index, value, priority});
        algo->use_param(index)->change_normalized(value);
        gui->param_changed(index, value, priority);
        return true;
    }
    void apply_program(const zevu::ProgramSlot&, int) override {}
    int resize_window(int, int) override { return refuse_resize ? -1 : 0; }
    std::string get_settings_location() override { return {}; }
    zevu::MidiMgr* use_midi_mgr() override { return nullptr; }

    int count(const std::string& what, int index) const {
        int n = 0;
        for (const Call& c : calls)
            n += c.what == what && c.index == index;
        return n;
    }
};

struct EditorRig {
    Algo algo;
    RecordingHost host;
    OffscreenWindow window{{editor_size.width, editor_size.height}};
    CarvelleGui gui;

    EditorRig() {
        ControlInterface::set_clock(read_fake_now);
        algo.init();
        host.algo = &algo;
        host.gui = &gui;
        gui.set_plugin(&algo);
        gui.set_host_gui(&host);
        gui.set_window(&window);
        gui.init();
        gui.set_default_state();
    }
    ~EditorRig() {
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
            const std::map<int, int> timers = window.get_timer_periods();
            for (const auto& [id, period] : timers)
                window.tick(id, fake_now);
        }
        window.paint();
    }
    Point centre_of(int index) {
        ControlInterface* c = gui.get_param_control(index);
        return c->get_position();
    }
    std::vector<std::uint32_t> pixels_in(Box b) const {
        std::vector<std::uint32_t> out;
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x)
                out.push_back(window.get_image().at(x, y));
        return out;
    }
};

Box around(Point p, int r) {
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
    rig.window.click(at, MouseClick::Left);
    rig.tick();
    for (int i = 0; i < 40; ++i)
        rig.window.move({at.x, at.y - 1});
    rig.tick();
    rig.window.click(at, 0);
    rig.tick(40);
    const float after = rig.normalized(line1_feedback);
    EXPECT_GT(after, before + 0.1f);
    ASSERT_GE(rig.host.calls.size(), 3u);
    EXPECT_EQ(rig.host.calls.front().what, "claim");
    EXPECT_EQ(rig.host.calls.front().index, line1_feedback);
    EXPECT_EQ(rig.host.calls.front().priority, user);
    EXPECT_GT(rig.host.count("change", line1_feedback), 0);
    EXPECT_GT(rig.host.count("release", line1_feedback), 0);
    for (const auto& c : rig.host.calls) {
        EXPECT_EQ(c.index, line1_feedback);
        if (c.what == "change") {
            EXPECT_TRUE(c.priority == user || c.priority == 50);
        }
    }
    // The display shows the dragged parameter and its value.
    EXPECT_EQ(rig.gui.get_name_box().get_text(), "D1 fdbk");
    char text[128];
    auto* p = rig.algo.use_param(line1_feedback);
    p->get_display(text, 128, p->get_value());
    EXPECT_EQ(rig.gui.use_value_box().get_text(), text);
}

TEST(CarvelleGui, ClickingAFilterTypeCellSelectsThatType) {
    EditorRig rig;
    rig.open();
    const Point sw = rig.centre_of(line1_filter_type);
    struct Case {
        int cell;
        float value;
    };
    for (const Case c : {Case{2, 2.0f / 3}, Case{1, 1.0f / 3}, Case{3, 1.0f}, Case{0, 0.0f}}) {
        const LayoutBox cell = grid_cell(filter_type_grid, c.cell);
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
    rig.host.calls.clear();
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
    const double seventy = rig.algo.use_param(line1_feedback)->parse("70", ok);
    ASSERT_TRUE(ok);
    EXPECT_NEAR(rig.algo.use_param(line1_feedback)->get_value(), seventy, 1e-6);
    EXPECT_NEAR(rig.gui.get_param_control(line1_feedback)->get_value(),
                rig.normalized(line1_feedback), 1e-6);
    EXPECT_EQ(rig.host.count("claim", line1_feedback), 1);
    EXPECT_EQ(rig.host.count("change", line1_feedback), 1);
    EXPECT_EQ(rig.host.count("release", line1_feedback), 1);
    const float kept = rig.normalized(line1_feedback);
    type("no number");
    EXPECT_EQ(rig.normalized(line1_feedback), kept);
    EXPECT_EQ(rig.host.count("change", line1_feedback), 1);
}

TEST(CarvelleGui, TheLineSwitchWritesTheFlagBitAndSwapsTheLayout) {
    EditorRig rig;
    rig.open();
    const Box bottom{0, rows_height_one_line + 10, 500, 410};
    const LayoutBox ff = control_box(line_two_flip_flop)
                             .moved({group_box(line_two_flip_flop.group).left,
                                     group_box(line_two_flip_flop.group).top});
    const Point p{ff.left + 8, ff.top + 8};
    const std::vector<std::uint32_t> one_line = rig.pixels_in(bottom);

    rig.window.click(p, MouseClick::Left);
    rig.window.click(p, 0);
    rig.tick();
    EXPECT_EQ(rig.gui.get_line_count(), 2);
    const int bits = static_cast<int>(std::floor(rig.algo.use_param(flags)->get_value()));
    EXPECT_NE(bits & line_two_bit, 0);
    EXPECT_EQ(rig.host.count("change", flags), 1);
    EXPECT_EQ(rig.host.calls.front().what, "claim");
    EXPECT_EQ(rig.host.calls.back().what, "release");
    EXPECT_NE(rig.pixels_in(bottom), one_line);
    // The second line's knobs answer clicks now.
    EXPECT_TRUE(rig.gui.get_param_control(88 + 9)->is_visible());

    // The host switches back to one line: the layout follows on the editor's timer.
    auto* fp = rig.algo.use_param(flags);
    const float one = fp->to_normalized(bits & ~line_two_bit);
    fp->change_normalized(one);
    rig.gui.param_changed(flags, one, 100);
    rig.tick();
    EXPECT_EQ(rig.gui.get_line_count(), 1);
    EXPECT_EQ(rig.pixels_in(bottom), one_line);
    EXPECT_EQ(rig.host.count("change", flags), 1);
}

TEST(CarvelleGui, ARefusedResizeKeepsTheLayout) {
    EditorRig rig;
    rig.open();
    rig.host.refuse_resize = true;
    rig.gui.set_line_count(2);
    EXPECT_EQ(rig.gui.get_line_count(), 1);
}

TEST(CarvelleGuiConcurrent, HostChangesFromAnotherThreadAreDrawnOnTheEditorsTimer) {
    EditorRig rig;
    rig.open();
    const Point knob = rig.centre_of(tap2_level);
    const std::vector<std::uint32_t> before = rig.pixels_in(around(knob, 10));
    const float target = rig.normalized(tap2_level) > 0.5f ? 0.0f : 1.0f;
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
    rig.tick();
    EXPECT_NEAR(rig.gui.get_param_control(tap2_level)->get_value(), target, 1e-6);
    EXPECT_NE(rig.pixels_in(around(knob, 10)), before);
    // A change from the plug-in is never sent back.
    EXPECT_EQ(rig.host.count("change", tap2_level), 0);
}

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
    CarvelleGui gui;
    int w = 0, h = 0;
    gui.get_size(w, h);
    EXPECT_EQ(w, 500);
    EXPECT_EQ(h, 422);
    EditorRig rig;
    rig.gui.get_open_size(w, h);
    EXPECT_EQ(h, 422);
    rig.gui.set_param_light(line1_feedback, 2);
    EXPECT_EQ(rig.gui.get_param_control(line1_feedback)->get_overlay_index(), 2);
    rig.gui.set_param_light(line1_feedback, 0);
    EXPECT_EQ(rig.gui.get_param_control(line1_feedback)->get_overlay_index(), 0);
}
