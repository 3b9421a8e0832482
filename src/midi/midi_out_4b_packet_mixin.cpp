/*
 * Encodes receiver messages as 4-byte packets through send_packet. Each sequence of controllers
 * (bank plus program, or an (N)RPN with its data entry) sends every packet even after one fails,
 * and reports 1 only if all went out.
 */
#include "midi/midi_out_4b_packet_mixin.h"

#include "midi/midi_mgr.h"

namespace zevu {

bool MidiOut4BPacketMixin::control_change(int channel, int controller, int value) {
    // Channel, controller and value are masked to their 4 and 7 bits.
    return send_packet(0xB0 | (channel & 15), controller & 0x7F, value & 0x7F, 0);
}

int MidiOut4BPacketMixin::program_change(int channel, int program) {
    // Program 300 sends CC 0 = 2, CC 32 = 0 and then program change 44.
    bool ok = control_change(channel, 0, (program >> 7) & 127);
    ok = control_change(channel, 32, (program >> 14) & 127) && ok;
    ok = send_packet(0xC0 | (channel & 15), program & 127, 0, 0) && ok;
    return ok ? 1 : 0;
}

int MidiOut4BPacketMixin::parameter_number(int channel, int msb_cc, int lsb_cc, int number,
                                           int value) {
    // The old behaviour mirrors what the input side expects of it: the halves swapped.
    const bool old = manager_ == nullptr || manager_->get_nrpn_mode() == 0;
    bool ok = true;
    if (old) {
        // Old order: number 130 puts 1 on the LSB controller and 2 on the MSB controller. The new
        // order below puts 1 on the MSB controller and 2 on the LSB controller.
        ok = control_change(channel, lsb_cc, number >> 7) && ok;
        ok = control_change(channel, msb_cc, number & 127) && ok;
    } else {
        ok = control_change(channel, msb_cc, number >> 7) && ok;
        ok = control_change(channel, lsb_cc, number & 127) && ok;
    }
    // Data entry follows as CC 6 with the coarse 7 bits and CC 38 with the fine 7 bits; 16383
    // sends 127 and 127.
    ok = control_change(channel, 6, value >> 7) && ok;
    ok = control_change(channel, 38, value & 127) && ok;
    return ok ? 1 : 0;
}

int MidiOut4BPacketMixin::rpn(int channel, int number, int value) {
    return parameter_number(channel, 101, 100, number, value);
}

int MidiOut4BPacketMixin::nrpn(int channel, int number, int value) {
    return parameter_number(channel, 99, 98, number, value);
}

int MidiOut4BPacketMixin::channel_message(int channel, int type, int data1, int data2) {
    // Type 11 on channel 2 gives status 0xB2.
    return send_packet((type & 15) * 16 + (channel & 15), data1, data2, 0) ? 1 : 0;
}

int MidiOut4BPacketMixin::one_byte(int byte) {
    return send_packet(byte, 0, 0, 0) ? 1 : 0;
}

int MidiOut4BPacketMixin::raw_message(int status, int data1, int data2) {
    return send_packet(status, data1, data2, 0) ? 1 : 0;
}

} // namespace zevu
