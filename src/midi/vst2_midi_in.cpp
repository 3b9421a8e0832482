/*
 * Takes the host's MIDI events: open and close only flip a flag that is read with is_open.
 * process_event hands each event to the shared channel decoder.
 */
#include "midi/vst2_midi_in.h"

namespace zevu {

int Vst2MidiIn::open() {
    open_.store(true, std::memory_order_release);
    return 0;
}

int Vst2MidiIn::close() {
    open_.store(false, std::memory_order_release);
    return 0;
}

void Vst2MidiIn::process_event(const vst2::VstMidiEvent& event) {
    // The sample offset goes first, so the decoded message lands at its place in the block.
    if (receiver_ != nullptr) receiver_->set_time(event.deltaFrames);
    // The bytes are read unsigned, so a status such as 0x90 stays positive.
    const auto byte = [&](int i) { return static_cast<unsigned char>(event.midiData[i]); };
    // Detune is scaled by 0.01 before decoding; for example, 50 becomes 0.5.
    decode_message(byte(0), byte(1), byte(2), event.detune * 0.01);
}

} // namespace zevu
