#pragma once

#include "midi/midi_channel_state.h"
#include "midi/midi_dev_interface.h"

#include <array>
#include <cstdint>

namespace zevu {

// The 16 channels of an input port. Every channel is received.
class MidiInChn : public MidiInInterface {
public:
    static constexpr int ChannelCount = 16;

    // Resets every channel towards the algorithm's receiver.
    int reset() override;
    MidiChannelState& use_channel(int channel) {
        return channels_[static_cast<std::size_t>(channel & 15)];
    }

private:
    std::array<MidiChannelState, ChannelCount> channels_;
};

// The input side every port shares: channel messages are decoded through the channel states,
// control changes assembled into (N)RPN values, and controllers mapped to parameters.
class MidiInCcMixin : public MidiInChn {
public:
    // One 3-byte channel message; system messages are dropped.
    void decode_message(int status, int data1, int data2, double detune);
    void on_control_change(int channel, int controller, int value);
    // One controller with its 14-bit value: a parameter change at MIDI priority (no automation,
    // no echo), or an LFO phase for a meta control.
    virtual void on_controller(std::int32_t key, int value);
};

} // namespace zevu
