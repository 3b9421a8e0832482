#include "setup_rig.h"

#include "editor/persistent_mouse_setting.h"
#include "gui/control_interface.h"
#include "gui/messages.h"

#include <gtest/gtest.h>

using namespace setup_test;
using zevu::PersistentMouseSetting;

namespace {

constexpr const char* Path = PersistentMouseSetting::KeyPath;
constexpr const char* Name = PersistentMouseSetting::ValueName;

} // namespace

TEST(MouseSetting, DefaultsTo0AndFollowsTheStoreAtEveryQuery) {
    EXPECT_EQ(PersistentMouseSetting::get(), 0);
    EXPECT_EQ(read_option(Path, Name), "0") << "an absent setting is written with its default";
    struct Case {
        const char* stored;
        int read;
        const char* after; // what the store holds afterwards
    };
    const Case cases[] = {
        {"1", 1, "1"}, {"0", 0, "0"},
        {"1", 1, "1"}, {"2", 1, "1"}, // not ours: the mode stays and goes back to the store
        {"", 1, "1"},  {"0", 0, "0"},
    };
    for (const Case& c : cases) {
        write_option(Path, Name, c.stored);
        EXPECT_EQ(PersistentMouseSetting::get(), c.read) << c.stored;
        EXPECT_EQ(read_option(Path, Name), c.after) << c.stored;
    }
    EXPECT_EQ(PersistentMouseSetting::set(2), -1);
    EXPECT_EQ(read_option(Path, Name), "0");
}

TEST(MouseSetting, TheMenuEntrySwitchesTheStoredMode) {
    SetupRig rig;
    rig.choose({"Enhanced mouse mode"});
    EXPECT_EQ(read_option(Path, Name), "1");
    EXPECT_EQ(describe(*rig.open_menu())[9], "Enhanced mouse mode");
    // Another editor (or the user) changes the store: the menu shows the store.
    write_option(Path, Name, "0");
    EXPECT_EQ(describe(*rig.open_menu())[9], "Enhanced mouse mode [x]");
    rig.choose({"Enhanced mouse mode"});
    EXPECT_EQ(read_option(Path, Name), "1");
    rig.choose({"Enhanced mouse mode"});
    EXPECT_EQ(read_option(Path, Name), "0");
}

TEST(MouseSetting, AKnobReadsTheStoredModeAtEveryDragStart) {
    SetupRig rig;
    diviva::Knob& knob = rig.time_knob;
    struct Case {
        const char* stored;
        int capture;
    };
    for (const Case& c :
         {Case{"1", diviva::MouseCapture::Plain}, Case{"0", diviva::MouseCapture::Relative},
          Case{"1", diviva::MouseCapture::Plain}}) {
        write_option(Path, Name, c.stored);
        rig.window.click(SetupRig::TimeAt, diviva::MouseClick::Left);
        EXPECT_EQ(rig.window.get_capture_handler(), &knob) << c.stored;
        EXPECT_EQ(rig.window.get_capture_mode(), c.capture) << c.stored;
        rig.window.click(SetupRig::TimeAt, 0);
        // The glide after the release runs out before the next press.
        double now = diviva::ControlInterface::now();
        for (int i = 0; i < 1000 && knob.get_mode() != diviva::PotBehaviour::Idle; ++i)
            rig.window.tick(knob.get_behaviour().get_timer_id(), now += 0.03);
        ASSERT_EQ(knob.get_mode(), diviva::PotBehaviour::Idle);
    }
}

TEST(MouseSetting, AChangeDuringADragWaitsForTheNextDrag) {
    SetupRig rig;
    diviva::Knob& knob = rig.time_knob;
    write_option(Path, Name, "0");
    rig.window.click(SetupRig::TimeAt, diviva::MouseClick::Left);
    ASSERT_EQ(rig.window.get_capture_mode(), diviva::MouseCapture::Relative);
    const double start = knob.get_behaviour().get_goal();
    write_option(Path, Name, "1");
    // Relative motion: 20 pixels right from where the cursor is held. Read as an absolute
    // position, a first one would only set the reference and move nothing.
    const diviva::Point anchor = rig.window.get_capture_anchor();
    rig.window.move({anchor.x + 20, anchor.y});
    EXPECT_FALSE(knob.get_behaviour().is_compatible());
    EXPECT_NEAR(knob.get_behaviour().get_goal() - start, 20.0 / knob.get_behaviour().drag_range,
                1e-9);
    rig.window.click(SetupRig::TimeAt, 0);
}
