#pragma once

namespace zevu {

// Sink of decoded MIDI channel messages. Every message has a do-nothing default so that a
// receiver overrides only what it uses.
class MidiReceiverInterface {
public:
    virtual ~MidiReceiverInterface() = default;

    virtual int set_time(int sample_offset) { return (void)sample_offset, 0; }
    virtual int note_on(int channel, int note, float pitch, int reserved, float velocity,
                        int count) {
        return (void)channel, (void)note, (void)pitch, (void)reserved, (void)velocity, (void)count,
               0;
    }
    virtual int note_off(int channel, int note, float velocity) {
        return (void)channel, (void)note, (void)velocity, 0;
    }
    virtual int key_pressure(int channel, int note, float pressure) {
        return (void)channel, (void)note, (void)pressure, 0;
    }
    virtual int pitch_bend(int channel, float amount) { return (void)channel, (void)amount, 0; }
    virtual int program_change(int channel, int program) { return (void)channel, (void)program, 0; }
    virtual int rpn(int channel, int number, int value) {
        return (void)channel, (void)number, (void)value, 0;
    }
    virtual int nrpn(int channel, int number, int value) {
        return (void)channel, (void)number, (void)value, 0;
    }
    virtual int channel_message(int channel, int status, int data1, int data2) {
        return (void)channel, (void)status, (void)data1, (void)data2, 0;
    }
    virtual int one_byte(int byte) { return (void)byte, 0; }
    virtual int raw_message(int status, int data1, int data2) {
        return (void)status, (void)data1, (void)data2, 0;
    }
};

} // namespace zevu
