#pragma once

#include "midi/midi_dev_interface.h"

namespace zevu {

// The receiver's messages as 4-byte packets for any output port.
class MidiOut4BPacketMixin : public MidiOutInterface {
public:
    int program_change(int channel, int program) override;
    int rpn(int channel, int number, int value) override;
    int nrpn(int channel, int number, int value) override;
    int channel_message(int channel, int type, int data1, int data2) override;
    int one_byte(int byte) override;
    int raw_message(int status, int data1, int data2) override;

private:
    // All four controllers go out even when one fails.
    int parameter_number(int channel, int msb_cc, int lsb_cc, int number, int value);
    bool control_change(int channel, int controller, int value);
};

} // namespace zevu
