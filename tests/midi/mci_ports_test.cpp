// The system's MIDI ports, run on Windows (or under Wine).
#include "midi/mci_midi_dev_sel_comp_win32.h"
#include "midi/mci_midi_in_win32.h"
#include "midi/midi_dev_sel_dispatcher.h"
#include "midi/midi_mgr.h"
#include "midi/vst2_midi_dev_sel_comp.h"

#include <gtest/gtest.h>

using namespace zevu;

namespace {

struct CountingReceiver : MidiReceiverInterface {
    int messages = 0, times = 0;
    int channel_message(int, int, int, int) override { return ++messages, 0; }
    int set_time(int offset) override { return times += (offset == 0), 0; }
};

} // namespace

TEST(MciPorts, ListFollowTheHostStreamAndNoneCanBeSelected) {
    MidiMgr midi;
    MidiDevSelDispatcher dispatcher;
    Vst2MidiDevSelComp vst;
    MciMidiDevSelComp ports;
    midi.init(nullptr, nullptr, &dispatcher, nullptr);
    dispatcher.add_component(&vst);
    dispatcher.add_component(&ports);
    midi.start();
    ASSERT_EQ(dispatcher.init_components(), 0);
    ASSERT_EQ(dispatcher.open_default(true), 0);
    ASSERT_GE(dispatcher.get_nbr_inputs(), 1);
    EXPECT_EQ(dispatcher.get_input_name(0), "VST MIDI In interface");
    EXPECT_EQ(dispatcher.get_output_name(0), "VST MIDI Out interface");
    EXPECT_EQ(ports.first_input, 1);
    EXPECT_EQ(ports.input_count, dispatcher.get_nbr_inputs() - 1);
    EXPECT_EQ(dispatcher.get_current_input(), 0);

    EXPECT_EQ(dispatcher.select_input(-1), 0);
    EXPECT_EQ(dispatcher.select_output(-1), 0);
    EXPECT_EQ(dispatcher.get_current_input(), -1);
    EXPECT_EQ(dispatcher.get_current_output(), -1);
    EXPECT_EQ(midi.get_midi_in(), nullptr);
    EXPECT_FALSE(vst.use_input().is_open());

    // A system port, when there is one, either opens or reports the failure.
    for (int i = 1; i < dispatcher.get_nbr_outputs(); ++i) {
        const int r = dispatcher.select_output(i);
        EXPECT_TRUE(r == 0 || r == -1);
        EXPECT_EQ(dispatcher.get_current_output(), r == 0 ? i : -1);
    }
    EXPECT_EQ(dispatcher.select_output(-1), 0);
}

TEST(MciPorts, QueuedInputArrivesAtTheNextBlockStartUpToTheQueueSize) {
    CountingReceiver receiver;
    MidiMgr midi;
    midi.init(&receiver, nullptr, nullptr, nullptr);
    MciMidiIn in(0);
    in.set_owner(&midi);
    ASSERT_EQ(in.reset(), 0);
    for (int i = 0; i < 3999; ++i)
        ASSERT_TRUE(in.receive(0x90 | (60 << 8) | (100 << 16), static_cast<unsigned>(i)));
    EXPECT_FALSE(in.receive(0x80 | (60 << 8), 4000)) << "the 4000th is dropped";
    EXPECT_EQ(receiver.messages, 0) << "nothing before the block starts";
    in.begin_block();
    EXPECT_EQ(receiver.messages, 3999);
    EXPECT_EQ(receiver.times, 3999);
    in.begin_block();
    EXPECT_EQ(receiver.messages, 3999);
}
