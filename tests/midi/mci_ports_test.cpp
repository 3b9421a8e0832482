// The system's MIDI ports, run on Windows (or under Wine).
#include "midi/mci_midi_dev_sel_comp_win32.h"
#include "midi/mci_midi_in_win32.h"
#include "midi/midi_dev_sel_dispatcher.h"
#include "midi/midi_mgr.h"
#include "midi/vst2_midi_dev_sel_comp.h"

#include <gtest/gtest.h>

#include <windows.h>
// The multimedia declarations build on the types above.
#include <mmsystem.h>

#include <string>
#include <vector>

using namespace zevu;

namespace {

// Counts channel messages, and counts only set_time calls with offset 0. The queue test uses this
// to show that every queued message is stamped at the start of the block, whatever time was passed
// to receive.
struct CountingReceiver : MidiReceiverInterface {
    int messages = 0, times = 0;
    int channel_message(int, int, int, int) override { return ++messages, 0; }
    int set_time(int offset) override { return times += (offset == 0), 0; }
};

// The plug-in's MIDI side as the host binding builds it: the host's stream, then the system's
// ports.
struct PortRig {
    MidiMgr midi;
    MidiDevSelDispatcher dispatcher;
    Vst2MidiDevSelComp vst;
    MciMidiDevSelComp ports;
    PortRig() {
        // Components are added host first, so the host stream takes index 0 in both lists and the
        // system ports start at 1.
        midi.init(nullptr, nullptr, &dispatcher, nullptr);
        dispatcher.add_component(&vst);
        dispatcher.add_component(&ports);
        midi.start();
    }
};

// What the system itself lists.
std::vector<std::string> system_inputs() {
    std::vector<std::string> names;
    for (UINT i = 0; i < midiInGetNumDevs(); ++i) {
        MIDIINCAPSA caps{};
        // Stops at the first port whose capabilities cannot be read, so later ports are left out
        // of the expected list.
        if (midiInGetDevCapsA(i, &caps, sizeof(caps)) != MMSYSERR_NOERROR) break;
        names.emplace_back(caps.szPname);
    }
    return names;
}

std::vector<std::string> system_outputs() {
    std::vector<std::string> names;
    for (UINT i = 0; i < midiOutGetNumDevs(); ++i) {
        MIDIOUTCAPSA caps{};
        if (midiOutGetDevCapsA(i, &caps, sizeof(caps)) != MMSYSERR_NOERROR) break;
        names.emplace_back(caps.szPname);
    }
    return names;
}

// Whether the system lets this program open a port right now.
bool system_opens_output(UINT port) {
    HMIDIOUT handle = nullptr;
    // Opens with no callback and closes at once, so the probe leaves the port free again before
    // the dispatcher tries to open it.
    if (midiOutOpen(&handle, port, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return false;
    midiOutClose(handle);
    return true;
}

bool system_opens_input(UINT port) {
    HMIDIIN handle = nullptr;
    if (midiInOpen(&handle, port, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return false;
    midiInClose(handle);
    return true;
}

} // namespace

TEST(MciPorts, ListsAreTheHostStreamThenEverySystemPort) {
    PortRig rig;
    MidiDevSelDispatcher& d = rig.dispatcher;
    // init_components fills the lists, and it must run before open_default and the name queries.
    ASSERT_EQ(d.init_components(), 0);
    ASSERT_EQ(d.open_default(true), 0);
    std::vector<std::string> inputs{"VST MIDI In interface"}, outputs{"VST MIDI Out interface"};
    for (const std::string& name : system_inputs())
        inputs.push_back(name);
    for (const std::string& name : system_outputs())
        outputs.push_back(name);
    std::vector<std::string> listed_in, listed_out;
    for (int i = 0; i < d.get_nbr_inputs(); ++i)
        listed_in.push_back(d.get_input_name(i));
    for (int i = 0; i < d.get_nbr_outputs(); ++i)
        listed_out.push_back(d.get_output_name(i));
    EXPECT_EQ(listed_in, inputs);
    EXPECT_EQ(listed_out, outputs);
    // The system ports start after the host stream's single entry, so each count is the total
    // minus one.
    EXPECT_EQ(rig.ports.first_input, 1);
    EXPECT_EQ(rig.ports.input_count, d.get_nbr_inputs() - 1);
    EXPECT_EQ(rig.ports.first_output, 1);
    EXPECT_EQ(rig.ports.output_count, d.get_nbr_outputs() - 1);

    // The host's stream is the default in both directions.
    EXPECT_EQ(d.get_current_input(), 0);
    EXPECT_EQ(d.get_current_output(), 0);
    EXPECT_TRUE(rig.vst.use_input().is_open());
    // Nothing beyond the lists can be chosen, and asking changes nothing.
    EXPECT_EQ(d.select_input(d.get_nbr_inputs()), -1);
    EXPECT_EQ(d.select_output(d.get_nbr_outputs()), -1);
    EXPECT_EQ(d.get_current_input(), 0);
    EXPECT_EQ(d.get_current_output(), 0);
    // No device at all.
    EXPECT_EQ(d.select_input(-1), 0);
    EXPECT_EQ(d.select_output(-1), 0);
    EXPECT_EQ(d.get_current_input(), -1);
    EXPECT_EQ(d.get_current_output(), -1);
    EXPECT_EQ(rig.midi.get_midi_in(), nullptr);
    EXPECT_EQ(rig.midi.get_midi_out(), nullptr);
    EXPECT_FALSE(rig.vst.use_input().is_open());
}

// A system port opens exactly when the system lets this program open it; a port that does not
// open leaves no device selected.
TEST(MciPorts, ASystemPortOpensWhenTheSystemLetsItOpen) {
    const UINT ins = midiInGetNumDevs(), outs = midiOutGetNumDevs();
    if (ins == 0 && outs == 0)
        GTEST_SKIP() << "this system has no MIDI ports: opening a system port was not tried";
    PortRig rig;
    MidiDevSelDispatcher& d = rig.dispatcher;
    ASSERT_EQ(d.init_components(), 0);
    for (UINT port = 0; port < outs; ++port) {
        // The dispatcher index is first_output plus the system port number, so with first_output
        // 1, system port 0 is index 1.
        const int index = rig.ports.first_output + static_cast<int>(port);
        const bool opens = system_opens_output(port);
        EXPECT_EQ(d.select_output(index), opens ? 0 : -1) << d.get_output_name(index);
        EXPECT_EQ(d.get_current_output(), opens ? index : -1);
        EXPECT_EQ(rig.midi.get_midi_out() != nullptr, opens);
        if (opens) {
            EXPECT_TRUE(rig.midi.get_midi_out()->send_packet(0xB0, 123, 0, 0)); // all notes off
        }
        // Deselecting after each port closes it, so the next port and the later input loop start
        // with nothing open.
        EXPECT_EQ(d.select_output(-1), 0);
    }
    for (UINT port = 0; port < ins; ++port) {
        const int index = rig.ports.first_input + static_cast<int>(port);
        const bool opens = system_opens_input(port);
        EXPECT_EQ(d.select_input(index), opens ? 0 : -1) << d.get_input_name(index);
        EXPECT_EQ(d.get_current_input(), opens ? index : -1);
        EXPECT_EQ(rig.midi.get_midi_in() != nullptr, opens);
        EXPECT_EQ(d.select_input(-1), 0);
    }
}

TEST(MciPorts, QueuedInputArrivesAtTheNextBlockStartUpToTheQueueSize) {
    CountingReceiver receiver;
    MidiMgr midi;
    midi.init(&receiver, nullptr, nullptr, nullptr);
    MciMidiIn in(0);
    in.set_owner(&midi);
    ASSERT_EQ(in.reset(), 0);
    // The packed word holds the status in the low byte, data 1 in bits 8 to 15 and data 2 in bits
    // 16 to 23. Here that is a note on, note 60, velocity 100. 3999 of these fit, and the 4000th
    // is refused.
    for (int i = 0; i < 3999; ++i)
        ASSERT_TRUE(in.receive(0x90 | (60 << 8) | (100 << 16), static_cast<unsigned>(i)));
    EXPECT_FALSE(in.receive(0x80 | (60 << 8), 4000)) << "the 4000th is dropped";
    // receive only queues; messages reach the receiver when begin_block runs.
    EXPECT_EQ(receiver.messages, 0) << "nothing before the block starts";
    in.begin_block();
    EXPECT_EQ(receiver.messages, 3999);
    EXPECT_EQ(receiver.times, 3999);
    // The queue was drained by the first begin_block, so the second one delivers nothing.
    in.begin_block();
    EXPECT_EQ(receiver.messages, 3999);
}
