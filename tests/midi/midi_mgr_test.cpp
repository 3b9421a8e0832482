/*
 * Tests MidiMgr end to end through MidiRig. It covers NRPN data entry moving parameters, the NRPN
 * byte order of each mode, and controller bindings read from and written to settings text. It also
 * covers auto-binding, echoing parameter values back to the host, options kept in a persistent
 * store, and program change output. Most tests send MIDI bytes into the rig and then check the
 * recorded parameter changes, the current bindings, or the packets handed over at the next block.
 */
#include "config/conf_key.h"
#include "config/conf_key_factory.h"
#include "config/setting_mgr.h"
#include "framework/controller_key.h"
#include "midi/midi_rig.h"
#include "support/scratch_dir.h"
#include "sys/persistent_key_list.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace testing_support;
namespace key = zevu::controller_key;

namespace {

// One step of a 14-bit value from 0 to 16383, in normalized units.
constexpr float Step = 1.0f / 16383.0f;

std::unique_ptr<basic::ConfKeyMulti> settings(const std::string& text) {
    int error = 0;
    auto key = basic::ConfKeyFactory::shared().create_from_text(text, error);
    EXPECT_EQ(error, 0) << text;
    auto* multi = dynamic_cast<basic::ConfKeyMulti*>(key.get());
    // On a parse failure the error is reported through EXPECT, and an empty "root" is returned so
    // the test can go on. release runs only after the cast has succeeded, which hands ownership to
    // the returned pointer.
    if (multi == nullptr) return std::make_unique<basic::ConfKeyMulti>("root");
    key.release();
    return std::unique_ptr<basic::ConfKeyMulti>(multi);
}

std::string control_map(const std::string& entries) {
    return "root =\n{\n midi =\n {\n  control_map =\n  {\n" + entries + "  }\n }\n}\n";
}

} // namespace

TEST(MidiMgr, NrpnDataEntryMovesTheParameterOfTheSameNumberAtMidiPriority) {
    MidiRig rig;
    rig.send({{0xB0, 99, 5}, {0xB0, 98, 0}, {0xB0, 6, 64}});
    ASSERT_EQ(rig.cmd.changes.size(), 1u);
    EXPECT_EQ(rig.cmd.changes[0].index, 5);
    // In the default mode, CC 99 = 5 and CC 98 = 0 select NRPN 5. Data entry 64 gives 64 << 7 =
    // 8192, which is 8192 * Step.
    EXPECT_FLOAT_EQ(rig.cmd.changes[0].value, 8192 * Step);
    EXPECT_EQ(rig.cmd.changes[0].priority, zevu::PluginCmdInterface::PriorityMidi);
    // A data entry LSB of 0 leaves the value at 8192 * Step.
    rig.cc(38, 0);
    EXPECT_FLOAT_EQ(rig.normalized(5), 8192 * Step);
}

TEST(MidiMgr, NrpnNumberOrderFollowsTheMode) {
    struct Case {
        int mode, first, second, number;
    };
    for (const Case c :
         {Case{0, 5, 0, 5}, Case{0, 0, 5, 640}, Case{1, 0, 5, 5}, Case{1, 5, 0, 640}}) {
        MidiRig rig(c.mode);
        rig.send({{0xB0, 99, c.first}, {0xB0, 98, c.second}});
        EXPECT_EQ(rig.vst.use_input().use_channel(0).get_nrpn_number(), c.number)
            << "mode " << c.mode << ": 99 = " << c.first << ", 98 = " << c.second;
    }
}

TEST(MidiMgr, SettingsBindControllersAndLeaveTheRestAlone) {
    MidiRig rig;
    const int fdbk = rig.index_of("D1 fdbk");
    ASSERT_GE(fdbk, 0);
    // Only the first three entries are kept: the uppercase ID_ and the mixed-case Rpn_ are still
    // accepted. The entries with a bad index, a missing number or an unknown prefix are skipped.
    // So are CC 300, which is above 127, and NRPN 70000, which is above 16383.
    ASSERT_EQ(rig.midi.read_settings(*settings(
                  control_map("   id_2 = cc_7\n   id_7 = cc_11\n   ID_" + std::to_string(fdbk) +
                              " = Rpn_300\n   id_x = cc_1\n   id_3 = cc_\n   id_4 = pan_1\n"
                              "   id_5 = cc_300\n   id_6 = nrpn_70000\n"))),
              0);
    rig.cc(7, 127);
    ASSERT_EQ(rig.cmd.changes.size(), 1u);
    EXPECT_EQ(rig.cmd.changes[0].index, 2);
    // A 7-bit controller is treated as the MSB, so 127 << 7 = 16256.
    EXPECT_FLOAT_EQ(rig.cmd.changes[0].value, 16256 * Step);
    EXPECT_EQ(rig.midi.key_of(2), key::cc(7));
    EXPECT_EQ(rig.midi.key_of(7), key::cc(11));
    // Rebinding parameter 7 to CC 11 removes its default NRPN 7 binding, so each parameter holds
    // one key.
    EXPECT_EQ(rig.midi.target_of(key::nrpn(7)), -1);
    EXPECT_EQ(rig.midi.key_of(fdbk), key::rpn(300));
    // Untouched or unreadable entries keep the default bindings.
    for (int i : {1, 3, 4, 5, 6, 8})
        EXPECT_EQ(rig.midi.key_of(i), key::nrpn(i)) << i;
}

TEST(MidiMgr, SettingsRoundTripThroughText) {
    MidiRig rig;
    // For a plain controller the second argument is the CC number. For (N)RPN it is the type, and
    // the third argument is the number.
    rig.midi.bind(2, 7, 0);
    rig.midi.bind(3, key::TypeRpn, 9);
    rig.midi.bind(130, 40, 0);
    basic::ConfKeyMulti root("root");
    ASSERT_EQ(rig.midi.write_settings(root), 0);
    std::string text;
    ASSERT_EQ(root.write_to_string(text), 0);
    EXPECT_NE(text.find("// Bind param with cc_, rpn_ or nrpn_ as prefix + CC/(N)RPN #."),
              std::string::npos);
    EXPECT_NE(text.find("// Tempo"), std::string::npos) << "parameter names as comments";
    EXPECT_NE(text.find("id_2 = cc_7"), std::string::npos);
    EXPECT_NE(text.find("id_3 = rpn_9"), std::string::npos);
    EXPECT_NE(text.find("id_130 = cc_40"), std::string::npos);
    EXPECT_NE(text.find("id_121 = nrpn_121"), std::string::npos);
    EXPECT_NE(text.find("name = \"VST MIDI In interface\""), std::string::npos) << text;

    MidiRig other;
    ASSERT_EQ(other.midi.read_settings(*settings(text)), 0);
    // 148 targets: parameters up to 120 plus 27 meta controls at 121 to 147.
    for (int t = 0; t < 148; ++t)
        EXPECT_EQ(other.midi.key_of(t), rig.midi.key_of(t)) << t;
}

TEST(MidiMgr, MetaControlsAnswerToTheirNrpnWithoutTouchingParameters) {
    MidiRig rig;
    ASSERT_EQ(rig.algo.meta_control_count(), 27);
    EXPECT_EQ(rig.midi.target_of(key::nrpn(121)), 121);
    EXPECT_EQ(rig.midi.target_of(key::nrpn(147)), 147);
    // 121 & 127 = 121, and with 98 = 0 in the default mode this selects NRPN 121. The data entry
    // moves only the meta control, so no parameter change is recorded.
    rig.send({{0xB0, 99, 121 & 127}, {0xB0, 98, 0}, {0xB0, 6, 64}});
    EXPECT_TRUE(rig.cmd.changes.empty());
}

TEST(MidiMgr, AutoBindLearnsThePlainControllersMovedWhileArmed) {
    struct Case {
        int mode;
        std::int32_t bound;
        bool still_armed;
    };
    // Mode 1 stays armed, so the last controller moved (21) wins. Mode 0 learns the first one (20)
    // and disarms.
    for (const Case c : {Case{1, key::cc(21), true}, Case{0, key::cc(20), false}}) {
        MidiRig rig;
        const int fdbk = rig.index_of("D1 fdbk");
        rig.use_autobind_mode(c.mode);
        ASSERT_EQ(rig.midi.get_autobind_mode(), c.mode);

        rig.midi.arm_autobind(fdbk);
        rig.cc(20, 10);
        rig.cc(21, 100);
        EXPECT_EQ(rig.midi.key_of(fdbk), c.bound) << "mode " << c.mode;
        EXPECT_EQ(rig.midi.target_of(c.bound == key::cc(20) ? key::cc(21) : key::cc(20)), -1);
        EXPECT_EQ(rig.midi.get_autobind_target() == fdbk, c.still_armed);
        const zevu::MidiMgr::Binding last = rig.midi.get_last_binding();
        EXPECT_TRUE(last.valid);
        EXPECT_EQ(last.target, fdbk);
        EXPECT_EQ(last.key, c.bound);
        // The learnt controller moves the parameter at once.
        EXPECT_EQ(rig.cmd.changes.back().index, fdbk);
    }
}

TEST(MidiMgr, NrpnControllersAreNeverLearnt) {
    MidiRig rig;
    rig.midi.arm_autobind(10);
    // The NRPN data entry for 4 moves parameter 4, but nothing is learnt for armed parameter 10.
    rig.send({{0xB0, 99, 4}, {0xB0, 98, 0}, {0xB0, 6, 127}});
    EXPECT_EQ(rig.midi.key_of(10), key::nrpn(10));
    EXPECT_FALSE(rig.midi.get_last_binding().valid);
    ASSERT_EQ(rig.cmd.changes.size(), 1u);
    EXPECT_EQ(rig.cmd.changes[0].index, 4);
}

TEST(MidiMgr, EchoSendsTheBoundControllerToTheHostAtTheNextBlock) {
    struct Case {
        int type, number, mode;
        float value;
        std::vector<Packet> packets;
    };
    const std::vector<Case> cases = {
        {7, 0, 0, 1.0f, {{0xB0, 7, 127, 0}, {0xB0, 39, 127, 0}}},
        {40, 0, 0, 1.0f, {{0xB0, 40, 127, 0}}},
        {7, 0, 0, 0.5f, {{0xB0, 7, 64, 0}, {0xB0, 39, 0, 0}}},
        // (N)RPN: number, then data entry; the old mode swaps the number controllers.
        {key::TypeNrpn,
         300,
         1,
         1.0f,
         {{0xB0, 99, 2, 0}, {0xB0, 98, 44, 0}, {0xB0, 6, 127, 0}, {0xB0, 38, 127, 0}}},
        {key::TypeNrpn,
         300,
         0,
         1.0f,
         {{0xB0, 98, 2, 0}, {0xB0, 99, 44, 0}, {0xB0, 6, 127, 0}, {0xB0, 38, 127, 0}}},
        {key::TypeRpn,
         5,
         1,
         0.0f,
         {{0xB0, 101, 0, 0}, {0xB0, 100, 5, 0}, {0xB0, 6, 0, 0}, {0xB0, 38, 0, 0}}},
    };
    for (const Case& c : cases) {
        MidiRig rig(c.mode);
        rig.midi.bind(12, c.type, c.number);
        EXPECT_EQ(rig.midi.echo_param(0, 12, c.value), 0);
        EXPECT_EQ(rig.next_block(), c.packets) << c.type << " " << c.number;
        EXPECT_TRUE(rig.next_block().empty()) << "each packet goes out once";
    }
}

TEST(MidiMgr, EchoReportsMissingBindingsAndRefusedPackets) {
    MidiRig rig;
    rig.midi.unbind_index(12);
    // A parameter with no binding gives -2.
    EXPECT_EQ(rig.midi.echo_param(0, 12, 0.5f), -2);
    for (int i = 0; i < zevu::Vst2MidiOut::Capacity; ++i)
        ASSERT_TRUE(rig.vst.use_output().send_packet(0xF8, 0, 0, 0));
    // With the output already full of clock packets, the echo is refused with -1. After the flush
    // it succeeds.
    EXPECT_EQ(rig.midi.echo_param(0, 13, 0.5f), -1);
    EXPECT_EQ(rig.next_block().size(), static_cast<std::size_t>(zevu::Vst2MidiOut::Capacity));
    EXPECT_EQ(rig.midi.echo_param(0, 13, 0.5f), 0);
}

TEST(MidiMgr, OptionsAreReadFromTheStoreAndDefaultsWrittenThere) {
    const std::string name =
        "Test" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    {
        sys::PersistentKeyList store("Veltrax/" + name, true);
        // 7 is not an option value, so load_options uses the default 1 and writes it back,
        // together with the NRPN mode default 0.
        store.write_value("Autobind Mode", "7"); // not an option value: replaced
    }
    zevu::MidiMgr midi;
    midi.load_options(name);
    EXPECT_EQ(midi.get_nrpn_mode(), 0);
    EXPECT_EQ(midi.get_autobind_mode(), 1);
    sys::PersistentKeyList store("Veltrax/" + name, false);
    std::string value;
    EXPECT_EQ(store.read_value("NRPN Compatibility", value), 0);
    EXPECT_EQ(value, "0");
    EXPECT_EQ(store.read_value("Autobind Mode", value), 0);
    EXPECT_EQ(value, "1");

    // set_nrpn_mode writes to the store, so a new manager loading the same name reads 1.
    ASSERT_TRUE(midi.set_nrpn_mode(1));
    zevu::MidiMgr again;
    again.load_options(name);
    EXPECT_EQ(again.get_nrpn_mode(), 1);
}

TEST(MidiMgr, ProgramChangeLeavesAsBankSelectAndProgram) {
    MidiRig rig;
    EXPECT_EQ(rig.midi.program_change(0, 2 * 128 + 5), 1);
    // 2 * 128 + 5 = 261 goes out as bank MSB 2 on CC 0, bank LSB 0 on CC 32, then program 5.
    EXPECT_EQ(rig.next_block(),
              (std::vector<Packet>{{0xB0, 0, 2, 0}, {0xB0, 32, 0, 0}, {0xC0, 5, 0, 0}}));
}

TEST(MidiMgr, SettingsFilesKeepBindingsAndPortsForAnotherInstance) {
    testing_support::ScratchDir dir;
    const std::string path = dir.file("midi.cfg.txt");
    {
        MidiRig rig;
        zevu::SettingMgr settings;
        ASSERT_EQ(settings.init(&rig.algo), 0);
        settings.add_client(&rig.midi);
        rig.midi.bind(9, 74, 0);
        // The choice of no output is saved with the bindings. The input stays on the host stream,
        // index 0.
        rig.dispatcher.select_output(-1);
        ASSERT_EQ(settings.save_settings(path), 0);
    }
    MidiRig rig;
    zevu::SettingMgr settings;
    ASSERT_EQ(settings.init(&rig.algo), 0);
    settings.add_client(&rig.midi);
    ASSERT_EQ(settings.load_settings(path), 0);
    EXPECT_EQ(rig.midi.key_of(9), key::cc(74));
    EXPECT_EQ(rig.dispatcher.get_current_output(), -1) << "the saved choice: no output";
    EXPECT_EQ(rig.dispatcher.get_current_input(), 0);
    // After loading, CC 74 moves parameter 9 as the saved binding says.
    rig.cc(74, 64);
    ASSERT_EQ(rig.cmd.changes.size(), 1u);
    EXPECT_EQ(rig.cmd.changes[0].index, 9);
}
