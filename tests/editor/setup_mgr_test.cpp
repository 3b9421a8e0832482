/*
 * Tests drive the setup manager's menu through SetupRig: a click on the setup button makes the
 * window hold a menu, describe flattens it to lines, and choose picks an entry the way the window
 * would before calling its listener. The tests check the menu's layout and check marks, how init
 * refuses missing links, auto-bind arming, MIDI device choice and its error box, the stored NRPN
 * mode and the About box. Each test builds its own rig, whose ShellRecorder records message boxes
 * instead of showing them.
 */
#include "setup_rig.h"

#include "editor/persistent_mouse_setting.h"
#include "framework/controller_key.h"
#include "midi/midi_mgr.h"

#include <gtest/gtest.h>

using namespace setup_test;
namespace key = zevu::controller_key;
using Lines = std::vector<std::string>;

TEST(SetupMenu, TheButtonOpensEveryEntryInOrderWithTheStateOfTheMoment) {
    SetupRig rig;
    ASSERT_EQ(rig.init_result, 0);
    // open_menu clicks at ButtonAt and reads back what the window was asked to show; pointer
    // equality with use_menu shows the button hands over the manager's own list.
    diviva::MenuList* menu = rig.open_menu();
    ASSERT_EQ(menu, &rig.setup.use_menu()) << "the setup button asks its window for the menu";
    // A fresh store: enhanced mouse, old NRPN order; the host's stream open both ways; no
    // maker's address yet.
    const Lines expected = {
        "About...",
        "--- Veltrax on the web",
        "Product info... (-)",
        "Updates... (-)",
        "Documentation... (-)",
        "Presets... (-)",
        "--- Settings",
        "Load...",
        "Save...",
        "Enhanced mouse mode [x]",
        "--- MIDI",
        "Auto-bind",
        "Input device >",
        "  None",
        "  VST MIDI In interface [x]",
        "Output device >",
        "  None",
        "  VST MIDI Out interface [x]",
        "Old erroneous nrpn behaviour [x]",
    };
    // The NRPN entry carries its check mark while the stored mode is 0, as the NRPN test below
    // confirms; the web entries are grayed because no site address is stored.
    EXPECT_EQ(describe(*menu), expected);
}

TEST(SetupMenu, OptionalSectionsAreLeftOutWhenSwitchedOff) {
    SetupRig rig;
    // With both constructor flags false, the list lacks the web title with its four entries and
    // the NRPN entry that the full menu ends with.
    zevu::SetupMgr plain(false, false);
    diviva::PushButton button;
    // An empty binding table and a null site-jump object are accepted here, unlike the null editor
    // or button refused in the next test.
    ASSERT_EQ(plain.init(&rig.gui, {}, &button, nullptr), 0);
    // refresh_menu builds the entries without a click, since this manager's button hangs in no
    // window.
    plain.refresh_menu();
    const Lines menu = describe(plain.use_menu());
    const Lines expected = {
        "About...",
        "--- Settings",
        "Load...",
        "Save...",
        "Enhanced mouse mode [x]",
        "--- MIDI",
        "Auto-bind",
        "Input device >",
        "  None",
        "  VST MIDI In interface [x]",
        "Output device >",
        "  None",
        "  VST MIDI Out interface [x]",
    };
    EXPECT_EQ(menu, expected);
}

namespace {
// Counts the menu requests a control sends up.
struct MenuRequestCounter : diviva::DefaultEventListener {
    int requests = 0;
    void before_message(diviva::MessageInterface& m) override {
        // The bool adds 1 only when the message is a MenuRequest, and 0 for every other message
        // the control passes up.
        requests += dynamic_cast<diviva::MenuRequest*>(&m) != nullptr;
    }
};
} // namespace

TEST(SetupMenu, InitRefusesMissingLinksAndASecondCall) {
    // Outlives the rig, whose button calls it until the window is gone.
    MenuRequestCounter counter;
    SetupRig rig;
    ASSERT_EQ(rig.init_result, 0);
    // A second init on a manager already initialised by the rig returns -1.
    EXPECT_EQ(rig.setup.init(&rig.gui, rig.bindings, &rig.button, &rig.jump), -1);
    GuiDouble no_plugin;
    // Only a host is set on this double, so init meets an editor without a plug-in.
    no_plugin.host = &rig.host;
    diviva::PushButton button;
    struct Case {
        zevu::GuiInterface* gui;
        diviva::ControlInterface* button;
    };
    // Each case lacks one link: no editor, no button, or an editor without a plug-in.
    for (const Case& c :
         {Case{nullptr, &button}, Case{&rig.gui, nullptr}, Case{&no_plugin, &button}}) {
        zevu::SetupMgr setup(true, true);
        EXPECT_EQ(setup.init(c.gui, {}, c.button, nullptr), -1);
        // A manager whose init failed also refuses to open its menu.
        EXPECT_EQ(setup.open_menu(), -1);
    }
    // The refused second call attached nothing more: one press, one menu request.
    rig.button.push_back_listener(&counter);
    // Exactly one request from one press shows the refused second init attached no second handler
    // to the button.
    rig.click(SetupRig::ButtonAt);
    EXPECT_EQ(counter.requests, 1);
}

TEST(SetupMenu, AutoBindShowsItsTargetAndArmsTheManager) {
    SetupRig rig;
    // In this mode the manager stays armed after a binding, so the second choice below is what
    // disarms it.
    rig.midi.use_autobind_mode(1);
    rig.choose({"Auto-bind"});
    EXPECT_TRUE(rig.setup.use_auto_bind_mgr().is_armed());
    // Index 11 is the auto-bind line in the layout checked above; with no target yet the label
    // asks for one, and the check mark shows it is armed.
    EXPECT_EQ(describe(*rig.open_menu())[11], "Auto-bind [now select a parameter] [x]");
    // Touching the knob makes its parameter the target; a controller moved now binds to it.
    rig.click(SetupRig::FdbkAt);
    EXPECT_EQ(describe(*rig.open_menu())[11], "Auto-bind [target : D1 fdbk] [x]");
    // Controller 20 sent with value 5 while armed binds to the named target.
    rig.midi.cc(20, 5);
    EXPECT_EQ(rig.midi.midi.key_of(rig.fdbk), key::cc(20));
    // Choosing it again disarms; the target stays named.
    rig.choose({"Auto-bind [target : D1 fdbk]"});
    EXPECT_FALSE(rig.setup.use_auto_bind_mgr().is_armed());
    EXPECT_EQ(describe(*rig.open_menu())[11], "Auto-bind [target : D1 fdbk]");
    rig.midi.cc(21, 5);
    // target_of gives -1 for a key bound to nothing, so controller 21 was not bound once disarmed.
    EXPECT_EQ(rig.midi.midi.target_of(key::cc(21)), -1);
}

TEST(SetupMenu, AutoBindInOneBindingModeShowsItselfDisarmedAfterTheBinding) {
    SetupRig rig;
    rig.midi.use_autobind_mode(0);
    // The knob is touched before arming, so the entry already names its target when chosen.
    rig.click(SetupRig::TimeAt);
    rig.choose({"Auto-bind [target : D1 time]"});
    EXPECT_EQ(describe(*rig.open_menu())[11], "Auto-bind [target : D1 time] [x]");
    rig.midi.cc(30, 1);
    EXPECT_EQ(rig.midi.midi.key_of(rig.time), key::cc(30));
    // After one binding the check mark is gone: in mode 0 the manager disarms itself.
    EXPECT_EQ(describe(*rig.open_menu())[11], "Auto-bind [target : D1 time]");
    rig.midi.use_autobind_mode(1);
}

TEST(SetupMenu, DeviceChoicesMoveTheCheckMark) {
    // The fake ports add inputs Port A and Port B and output Port C beside the host's stream.
    SetupRig rig(true, true);
    struct Case {
        Lines path;
        int input, output;
    };
    // Indices run -1 for None, 0 for the host's interface, then the fake ports from 1 in listed
    // order; each case starts where the previous one left off, so the untouched direction keeps
    // its value, e.g. Port B makes input 2 while output stays 0.
    const Case cases[] = {
        {{"Input device", "Port B"}, 2, 0},
        {{"Output device", "Port C"}, 2, 1},
        {{"Input device", "None"}, -1, 1},
        {{"Output device", "VST MIDI Out interface"}, -1, 0},
        {{"Input device", "VST MIDI In interface"}, 0, 0},
    };
    for (const Case& c : cases) {
        rig.choose(c.path);
        EXPECT_EQ(rig.midi.dispatcher.get_current_input(), c.input) << c.path[1];
        EXPECT_EQ(rig.midi.dispatcher.get_current_output(), c.output) << c.path[1];
        const Lines menu = describe(*rig.open_menu());
        const Lines inputs(menu.begin() + 13, menu.begin() + 17);
        const Lines outputs(menu.begin() + 18, menu.begin() + 21);
        auto mark = [](int i, int current) { return i == current ? " [x]" : ""; };
        EXPECT_EQ(inputs, (Lines{std::string("  None") + mark(-1, c.input),
                                 std::string("  VST MIDI In interface") + mark(0, c.input),
                                 std::string("  Port A") + mark(1, c.input),
                                 std::string("  Port B") + mark(2, c.input)}))
            << c.path[1];
        EXPECT_EQ(outputs, (Lines{std::string("  None") + mark(-1, c.output),
                                  std::string("  VST MIDI Out interface") + mark(0, c.output),
                                  std::string("  Port C") + mark(1, c.output)}))
            << c.path[1];
    }
    // No successful choice shows a box.
    EXPECT_TRUE(rig.shell.boxes.empty());
}

TEST(SetupMenu, AFailingDeviceChoiceShowsTheErrorBox) {
    SetupRig rig(true, true);
    // A port that refuses to open: the box, and the choice is not taken.
    rig.ports.device.open_result = -5;
    rig.choose({"Input device", "Port A"});
    ASSERT_EQ(rig.shell.boxes.size(), 1u);
    EXPECT_EQ(rig.shell.boxes[0].caption, "Error");
    // The box text ends with the code the failing open returned.
    EXPECT_EQ(rig.shell.boxes[0].text, "Can't change MIDI device.\n\n\nCode -5");
    EXPECT_EQ(rig.shell.boxes[0].buttons, sys::SimpleMessageBox::Ok);
    EXPECT_NE(rig.midi.dispatcher.get_current_input(), 1);
    EXPECT_EQ(describe(*rig.open_menu())[15], "  Port A");
    // A current port that refuses to close stays current, and so does its check mark.
    rig.ports.device.open_result = 0;
    rig.choose({"Input device", "Port A"});
    ASSERT_EQ(rig.midi.dispatcher.get_current_input(), 1);
    // Leaving Port A for None now fails when the port is closed.
    rig.ports.device.close_result = -7;
    rig.choose({"Input device", "None"});
    ASSERT_EQ(rig.shell.boxes.size(), 2u);
    EXPECT_EQ(rig.shell.boxes[1].text, "Can't change MIDI device.\n\n\nCode -7");
    EXPECT_EQ(rig.midi.dispatcher.get_current_input(), 1);
    // The refused change also leaves the open port attached to the MIDI manager.
    EXPECT_EQ(rig.midi.midi.get_midi_in(), &rig.ports.input);
    const Lines menu = describe(*rig.open_menu());
    EXPECT_EQ(menu[13], "  None");
    EXPECT_EQ(menu[15], "  Port A [x]");
    rig.ports.device.close_result = 0;
}

TEST(SetupMenu, NrpnEntrySwitchesTheStoredModeForTheNextEditor) {
    SetupRig rig;
    ASSERT_EQ(rig.midi.midi.get_nrpn_mode(), 0);
    // Each choice of this entry toggles the mode, here from 0 to 1.
    rig.choose({"Old erroneous nrpn behaviour"});
    EXPECT_EQ(rig.midi.midi.get_nrpn_mode(), 1);
    // The NRPN entry is the menu's last line; it loses its mark while the mode is 1.
    EXPECT_EQ(describe(*rig.open_menu()).back(), "Old erroneous nrpn behaviour");
    // The choice writes the mode to the per-user store at once, as the string "1".
    EXPECT_EQ(read_option("Veltrax/Moxidel", "NRPN Compatibility"), "1");
    // The next plug-in reads the mode from the store.
    zevu::MidiMgr next;
    // A fresh MidiMgr loading the plug-in's options picks up the stored mode.
    next.load_options("Moxidel");
    EXPECT_EQ(next.get_nrpn_mode(), 1);
    rig.choose({"Old erroneous nrpn behaviour"});
    EXPECT_EQ(rig.midi.midi.get_nrpn_mode(), 0);
    EXPECT_EQ(describe(*rig.open_menu()).back(), "Old erroneous nrpn behaviour [x]");
    EXPECT_EQ(read_option("Veltrax/Moxidel", "NRPN Compatibility"), "0");
}

TEST(SetupMenu, WithoutMidiTheMidiEntriesAreGrayedAndDoNothing) {
    SetupRig rig(false);
    ASSERT_EQ(rig.init_result, 0);
    const Lines menu = describe(*rig.open_menu());
    // From index 10 on come the MIDI title and its entries; without MIDI each device list holds
    // only a grayed None.
    const Lines midi(menu.begin() + 10, menu.end());
    EXPECT_EQ(midi, (Lines{"--- MIDI", "Auto-bind (-)", "Input device >", "  None (-)",
                           "Output device >", "  None (-)", "Old erroneous nrpn behaviour (-)"}));
    // Reached anyway, they change nothing and show nothing.
    auto& root = rig.setup.use_menu();
    // Calls every grayed top-level entry's listener directly, bypassing the graying.
    for (diviva::MenuNodeInterface* node : root.get_children())
        if (auto* item = dynamic_cast<diviva::MenuItem*>(node);
            item != nullptr && item->is_grayed())
            rig.call(*item);
    // The device lists' None entries sit inside sub-lists the loop above skips, so each is reached
    // through its list's first child.
    for (const char* list : {"Input device", "Output device"})
        for (diviva::MenuNodeInterface* node : root.get_children())
            if (node->get_label() == list)
                rig.call(*dynamic_cast<diviva::MenuItem*>(
                    dynamic_cast<diviva::MenuList*>(node)->get_children().front()));
    EXPECT_TRUE(rig.shell.boxes.empty());
    EXPECT_FALSE(rig.setup.use_auto_bind_mgr().is_armed());
}

TEST(SetupMenu, AboutBoxTellsNameVersionMakerAndHostInterface) {
    SetupRig rig;
    rig.choose({"About..."});
    ASSERT_EQ(rig.shell.boxes.size(), 1u);
    EXPECT_EQ(rig.shell.boxes[0].caption, "About...");
    EXPECT_EQ(rig.shell.boxes[0].buttons, sys::SimpleMessageBox::Ok);
    // The text joins the plug-in's name, its version line, MakerLine and the host's interface_info
    // property that HostDouble answers.
    EXPECT_EQ(rig.shell.boxes[0].text, std::string("Moxidel\nVersion  1.34\n\n") +
                                           zevu::SetupMgr::MakerLine + "\n\nHost interface notice");
}
