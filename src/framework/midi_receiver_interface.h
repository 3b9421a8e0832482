#pragma once

namespace zevu {

// Sink of decoded MIDI channel messages. Every message has a do-nothing default so that a
// receiver overrides only what it uses.
//
// Threads: the algorithm's receiver gets what an input decodes, on the thread that delivers MIDI
// (the host's event call, or the audio thread draining port input at a block start); the MIDI
// manager and the output devices get what goes out, on the thread that echoes a parameter (host,
// editor) or the audio thread. So every operation may run on the audio thread while processing:
// no allocation, never blocks (an output port's driver call aside).
class MidiReceiverInterface {
public:
    // Start-up or shutdown, with its owner.
    virtual ~MidiReceiverInterface() = default;

    // Any MIDI thread, audio included; no allocation, never blocks.
    virtual int set_time(int sample_offset) { return (void)sample_offset, 0; }
    // Any MIDI thread, audio included; no allocation, never blocks.
    virtual int note_on(int channel, int note, float pitch, int reserved, float velocity,
                        int count) {
        return (void)channel, (void)note, (void)pitch, (void)reserved, (void)velocity, (void)count,
               0;
    }
    // Any MIDI thread, audio included; no allocation, never blocks.
    virtual int note_off(int channel, int note, float velocity) {
        return (void)channel, (void)note, (void)velocity, 0;
    }
    // Any MIDI thread, audio included; no allocation, never blocks.
    virtual int key_pressure(int channel, int note, float pressure) {
        return (void)channel, (void)note, (void)pressure, 0;
    }
    // Any MIDI thread, audio included; no allocation, never blocks.
    virtual int pitch_bend(int channel, float amount) { return (void)channel, (void)amount, 0; }
    // Any MIDI thread, audio included; no allocation, never blocks.
    virtual int program_change(int channel, int program) { return (void)channel, (void)program, 0; }
    // Any MIDI thread, audio included; no allocation, never blocks.
    virtual int rpn(int channel, int number, int value) {
        return (void)channel, (void)number, (void)value, 0;
    }
    // Any MIDI thread, audio included; no allocation, never blocks.
    virtual int nrpn(int channel, int number, int value) {
        return (void)channel, (void)number, (void)value, 0;
    }
    // Any MIDI thread, audio included; no allocation, never blocks.
    virtual int channel_message(int channel, int status, int data1, int data2) {
        return (void)channel, (void)status, (void)data1, (void)data2, 0;
    }
    // Any MIDI thread, audio included; no allocation, never blocks.
    virtual int one_byte(int byte) { return (void)byte, 0; }
    // Any MIDI thread, audio included; no allocation, never blocks.
    virtual int raw_message(int status, int data1, int data2) {
        return (void)status, (void)data1, (void)data2, 0;
    }
};

} // namespace zevu
