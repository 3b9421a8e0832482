#pragma once

#include "midi/midi_in_cc_mixin.h"
#include "vst2/vst2_abi.h"

#include <atomic>

namespace zevu {

// MIDI from the host's event stream.
class Vst2MidiIn : public MidiInCcMixin {
public:
    int open() override;
    int close() override;
    bool is_open() const { return open_.load(std::memory_order_acquire); }
    // One event of the host's list; the receiver learns its place in the block first.
    void process_event(const vst2::VstMidiEvent& event);

private:
    std::atomic<bool> open_{false};
};

} // namespace zevu
