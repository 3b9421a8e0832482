#pragma once

#include "midi/midi_out_4b_packet_mixin.h"

namespace zevu {

// A Windows MIDI output port: each packet is one short message.
class MciMidiOut : public MidiOut4BPacketMixin {
public:
    explicit MciMidiOut(unsigned device_number);
    ~MciMidiOut() override;
    MciMidiOut(const MciMidiOut&) = delete;
    MciMidiOut& operator=(const MciMidiOut&) = delete;

    int reset() override { return 0; }
    int open() override;
    int close() override;
    bool send_packet(int status, int data1, int data2, int data3) override;

private:
    unsigned device_;
    void* handle_ = nullptr;
};

} // namespace zevu
