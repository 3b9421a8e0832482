/*
 * Tests the MIDI auto-bind manager: a focused parameter control makes its parameter the target,
 * and while the manager is armed each incoming CC is bound to that target through the rig's MIDI
 * manager. In mode 1 learning continues after each binding, and in mode 0 it stops after one. A CC
 * that arrives with no target binds nothing.
 */
#include "editor/midi_auto_bind_mgr.h"
#include "framework/controller_key.h"
#include "framework/host_gui_interface.h"
#include "gui/control_interface.h"
#include "gui/ctrl_group_item.h"
#include "gui/messages.h"
#include "midi/midi_rig.h"
#include "support/editor_doubles.h"

#include <gtest/gtest.h>

using namespace testing_support;
namespace key = zevu::controller_key;

namespace {

// The editor's way to the MIDI manager.
using GuiContext = test_doubles::HostGuiDouble;

// Listener k stands for the k-th index passed to init, so listener 0 is "D1 time" and listener 1
// is "D1 fdbk".
struct AutoBind : ::testing::Test {
    MidiRig rig;
    GuiContext context;
    zevu::MidiAutoBindMgr autobind;
    int fdbk = -1, time = -1;

    void SetUp() override {
        // The context must point at the rig's MIDI manager before init, or there is nothing to
        // bind through.
        context.midi = &rig.midi;
        fdbk = rig.index_of("D1 fdbk");
        time = rig.index_of("D1 time");
        autobind.init({time, fdbk}, &context);
    }
    // Puts the shared rig back in mode 1, whatever mode a test switched to.
    void TearDown() override { rig.use_autobind_mode(1); }
    // A parameter control takes the focus.
    void focus(int k) { autobind.use_listener(k).on_focus_gained(); }
};

} // namespace

TEST_F(AutoBind, StaysArmedAndFollowsTheFocusedControl) {
    rig.use_autobind_mode(1);
    ASSERT_EQ(autobind.get_nbr_listeners(), 2);
    focus(1);
    autobind.set_armed(true);
    rig.cc(20, 1);
    // The second CC rebinds fdbk to CC 21 and leaves CC 20 unbound, so each parameter keeps a
    // single key.
    rig.cc(21, 1);
    EXPECT_EQ(rig.midi.key_of(fdbk), key::cc(21));
    EXPECT_EQ(rig.midi.target_of(key::cc(20)), -1);
    focus(0);
    rig.cc(22, 1);
    EXPECT_EQ(rig.midi.key_of(time), key::cc(22));
    EXPECT_TRUE(autobind.is_armed());
    autobind.set_armed(false);
    // While disarmed, CC 23 binds nothing and time keeps CC 22.
    rig.cc(23, 1);
    EXPECT_EQ(rig.midi.key_of(time), key::cc(22));
    EXPECT_EQ(rig.midi.target_of(key::cc(23)), -1);
}

TEST_F(AutoBind, OneBindingPerArmingInMode0) {
    rig.use_autobind_mode(0);
    focus(1);
    autobind.set_armed(true);
    EXPECT_TRUE(autobind.is_armed());
    rig.cc(20, 1);
    EXPECT_FALSE(autobind.is_armed()) << "the binding ends learning";
    // The first CC both bound and disarmed, so this one is ignored.
    rig.cc(21, 1);
    EXPECT_EQ(rig.midi.key_of(fdbk), key::cc(20));
    // Arming again learns once more.
    autobind.set_armed(true);
    rig.cc(24, 1);
    EXPECT_EQ(rig.midi.key_of(fdbk), key::cc(24));
    EXPECT_FALSE(autobind.is_armed());
}

TEST_F(AutoBind, NothingIsLearntWithoutATarget) {
    autobind.set_armed(true);
    rig.cc(20, 1);
    EXPECT_EQ(rig.midi.target_of(key::cc(20)), -1);
    EXPECT_EQ(rig.midi.get_autobind_target(), -1);
    // Without a MIDI manager the editor's side does nothing at all.
    GuiContext none;
    zevu::MidiAutoBindMgr lonely;
    lonely.init({1}, &none);
    // Without a MIDI manager, selecting and arming change only the manager's own state.
    lonely.select_target(1);
    lonely.set_armed(true);
    EXPECT_TRUE(lonely.is_armed());
}

TEST_F(AutoBind, ClickingAControlMakesItsParameterTheTarget) {
    rig.use_autobind_mode(1);
    // A knob-sized control in a group, with the auto-bind listener of "D1 fdbk" attached.
    struct Knob : diviva::ControlInterface {
        Knob() { set_bbox({-10, -10, 11, 11}); }
    } knob;
    diviva::CtrlGroupItem group;
    group.add_control(&knob);
    group.set_position({0, 0});
    knob.set_rel_position({50, 50});
    diviva::ShowObject show(true);
    group.handle_message(show);
    knob.push_back_listener(&autobind.use_listener(1));
    autobind.set_armed(true);
    rig.cc(20, 1);
    EXPECT_EQ(rig.midi.target_of(key::cc(20)), -1) << "no control focused yet";
    // (55, 45) lies inside the knob's box, which spans 40..61 on each axis around (50, 50), so the
    // knob gains the focus and its listener selects fdbk.
    diviva::MouseClick click({55, 45}, diviva::MouseClick::Left);
    group.handle_message(click);
    EXPECT_EQ(autobind.get_target(), fdbk);
    rig.cc(20, 1);
    EXPECT_EQ(rig.midi.key_of(fdbk), key::cc(20));
}
