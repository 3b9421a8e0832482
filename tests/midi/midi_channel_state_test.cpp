/*
 * Tests MidiChannelState, which keeps one channel's controller state and passes decoded notes on
 * to a receiver. (N)RPN numbers are built from separate MSB and LSB writes, and data entry then
 * fills the value of the selected number. RPN 0 sets the bend range, and RPNs 1 and 2 set the
 * tuning. Note, pressure and program calls reach the receiver scaled and tuned. TextReceiver turns
 * each callback into a line of text, so the tests can compare exact output. The fixture resets the
 * state before each test with that receiver and channel 3.
 */
#include "framework/midi_receiver_interface.h"
#include "midi/midi_channel_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zevu::MidiChannelState;

namespace {

// Writes each decoded message as a line of text.
struct TextReceiver : zevu::MidiReceiverInterface {
    // Lines are kept in call order. std::to_string prints floats with six decimals, which is why
    // the expected lines read like "1.000000".
    std::vector<std::string> lines;
    int note_on(int channel, int note, float pitch, int, float velocity, int) override {
        lines.push_back("on " + std::to_string(channel) + " " + std::to_string(note) + " " +
                        std::to_string(pitch) + " " + std::to_string(velocity));
        return 0;
    }
    int note_off(int channel, int note, float velocity) override {
        lines.push_back("off " + std::to_string(channel) + " " + std::to_string(note) + " " +
                        std::to_string(velocity));
        return 0;
    }
    int key_pressure(int, int note, float pressure) override {
        lines.push_back("pressure " + std::to_string(note) + " " + std::to_string(pressure));
        return 0;
    }
    int pitch_bend(int, float amount) override {
        lines.push_back("bend " + std::to_string(amount));
        return 0;
    }
    int program_change(int, int program) override {
        lines.push_back("program " + std::to_string(program));
        return 0;
    }
};

struct ChannelStateTest : ::testing::Test {
    TextReceiver receiver;
    MidiChannelState state;
    // The second argument is the channel that gets reported: every "on" and "off" line below
    // carries 3.
    void SetUp() override { state.reset(&receiver, 3); }
    // Splits a 14-bit number into two 7-bit halves. For example, 300 gives MSB 2 and LSB 44.
    void rpn(int number) {
        state.select_rpn_msb(number >> 7);
        state.select_rpn_lsb(number & 127);
    }
};

} // namespace

TEST_F(ChannelStateTest, NumbersAssembleFromTheirHalvesAndSelectTheirKind) {
    state.select_nrpn_msb(5);
    state.select_nrpn_lsb(3);
    // 5 * 128 + 3 = 643.
    EXPECT_EQ(state.get_nrpn_number(), 5 * 128 + 3);
    EXPECT_EQ(state.get_selected_kind(), MidiChannelState::Nrpn);
    // Selecting an RPN half switches the kind back to RPN. The RPN MSB still holds its starting 0,
    // so the number reads 1.
    state.select_rpn_lsb(1);
    EXPECT_EQ(state.get_rpn_number(), 1);
    EXPECT_EQ(state.get_selected_kind(), MidiChannelState::Rpn);
    // A new MSB keeps the LSB.
    state.select_nrpn_msb(1);
    EXPECT_EQ(state.get_nrpn_number(), 128 + 3);
}

TEST_F(ChannelStateTest, NrpnValuesAreKeptForTheFirst256Numbers) {
    state.select_nrpn_msb(0);
    state.select_nrpn_lsb(5);
    state.data_entry_msb(64);
    state.data_entry_lsb(1);
    // The value is MSB << 7 | LSB, so 64 << 7 | 1 = 8193. After the second MSB write it is 2 << 7
    // | 1 = 257.
    EXPECT_EQ(state.get_nrpn_value(), 8193);
    state.data_entry_msb(2); // the LSB stays
    EXPECT_EQ(state.get_nrpn_value(), 257);
    state.select_nrpn_msb(2); // NRPN 261: beyond the table
    state.data_entry_msb(100);
    // NRPN 2 * 128 + 5 = 261 falls outside the stored range, so the write is dropped and the read
    // gives 0.
    EXPECT_EQ(state.get_nrpn_value(), 0);
    state.select_nrpn_msb(0); // back to 5, untouched by the write to 261
    EXPECT_EQ(state.get_nrpn_value(), 257);
}

TEST_F(ChannelStateTest, RpnZeroSetsTheBendRangeAndTheNullNumberResetsIt) {
    EXPECT_DOUBLE_EQ(state.get_bend_range(), 2.0);
    rpn(0);
    state.data_entry_msb(64 + 12);
    state.data_entry_lsb(50);
    // The range is (MSB - 64) + LSB / 100, so (76 - 64) + 50 / 100 = 12.5 semitones.
    EXPECT_DOUBLE_EQ(state.get_bend_range(), 12.5);
    EXPECT_EQ(state.get_rpn_value(), (76 << 7) | 50);
    state.pitch_bend(0, 127); // (127 - 64) * 128 steps up
    // Bend = steps * range / 8192, so 63 * 128 * 12.5 / 8192 is about 12.3 semitones.
    EXPECT_NEAR(state.get_bend(), 63.0 * 128.0 * 12.5 / 8192.0, 1e-9);
    rpn(MidiChannelState::RpnNull);
    state.data_entry_msb(0);
    // After the null number, a data entry write leaves the range at its default of 2.0 and the RPN
    // number reading 0.
    EXPECT_DOUBLE_EQ(state.get_bend_range(), 2.0);
    EXPECT_EQ(state.get_rpn_number(), 0);
}

TEST_F(ChannelStateTest, TuningComesFromFineAndCoarseRpns) {
    rpn(1);
    state.data_entry_msb(65);
    state.data_entry_lsb(25);
    // The same (MSB - 64) + LSB / 100 rule gives (65 - 64) + 25 / 100 = 1.25.
    EXPECT_DOUBLE_EQ(state.get_tuning(), 1.25);
    rpn(2);
    state.data_entry_lsb(99); // coarse tuning has no fine half
    EXPECT_DOUBLE_EQ(state.get_tuning(), 1.25);
    state.data_entry_msb(62);
    // After the coarse write the tuning reads 62 - 64 = -2.0. The earlier fine 0.25 is not kept in
    // the result.
    EXPECT_DOUBLE_EQ(state.get_tuning(), -2.0);
    EXPECT_EQ(state.get_rpn_value(), 62);
    rpn(7);
    // An RPN that was never written reads 0.
    EXPECT_EQ(state.get_rpn_value(), 0);
    // Notes sound at their tuned pitch.
    receiver.lines.clear();
    state.note_on(60, 64, 0.5);
    // Pitch = note + tuning + the given offset, so 60 - 2 + 0.5 = 58.5. Velocity 64 is scaled to
    // 1.0, that is velocity / 64.
    EXPECT_EQ(receiver.lines.at(0), "on 3 60 " + std::to_string(58.5f) + " 1.000000");
}

TEST_F(ChannelStateTest, ChannelPressureReachesHeldNotesInAscendingOrder) {
    // Notes are struck in the order 64, 60, 67, and 67 is released before the pressure arrives.
    // The pressure therefore goes to 60 and then 64 only, sorted by note and not by the order they
    // were struck.
    state.note_on(64, 127, 0.0);
    state.note_on(60, 32, 0.0);
    state.note_on(67, 1, 0.0);
    state.note_off(67, 0);
    receiver.lines.clear();
    state.channel_pressure(32);
    // Pressure is scaled the same way as velocity: 32 / 64 = 0.5.
    EXPECT_EQ(receiver.lines,
              (std::vector<std::string>{"pressure 60 0.500000", "pressure 64 0.500000"}));
    EXPECT_TRUE(state.is_held(60));
    EXPECT_FALSE(state.is_held(67));
}

TEST_F(ChannelStateTest, ProgramChangeAndVelocityScaling) {
    state.program_change(5);
    state.note_on(1, 127, 0.0);
    state.note_off(1, 64);
    // Velocity 127 scales to 127 / 64 = 1.984375, and the release velocity 64 scales to 1.0. With
    // no tuning the pitch of note 1 is 1.0.
    EXPECT_EQ(receiver.lines, (std::vector<std::string>{"program 5", "on 3 1 1.000000 1.984375",
                                                        "off 3 1 1.000000"}));
}
