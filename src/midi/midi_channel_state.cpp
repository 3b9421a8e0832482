/*
 * Keeps one MIDI channel's running state and turns its messages into receiver calls. Controllers
 * select an RPN or NRPN, and data entry then writes 14-bit words. Those words set the bend range,
 * the tuning or an entry in a 256-entry NRPN table. Notes update a 128-bit held set, which channel
 * pressure fans out over. reset sets the receiver and channel and restores every default.
 */
#include "midi/midi_channel_state.h"

#include "framework/midi_receiver_interface.h"

namespace zevu {

namespace {
// Velocities and pressures: 64 is unity.
constexpr float PerStep = 1.0f / 64.0f;
} // namespace

void MidiChannelState::reset(MidiReceiverInterface* receiver, int channel) {
    receiver_ = receiver;
    channel_ = channel;
    held_.reset();
    kind_ = Rpn;
    bank_ = 0;
    program_ = 0;
    nrpn_number_ = 0;
    nrpn_values_.fill(0);
    reset_rpn();
    bend_ = 0.0;
}

void MidiChannelState::reset_rpn() {
    rpn_number_ = 0;
    // 0x2100 is MSB 66 and LSB 0, which update_bend_range reads as 66 - 64 = 2; 0x2000 is MSB 64,
    // read as tuning 0.
    rpn0_value_ = 0x2100;
    tuning_word_ = 0x2000;
    update_bend_range();
    tuning_ = 0.0;
}

void MidiChannelState::update_bend_range() {
    // MSB minus 64 gives the whole part and LSB adds hundredths, e.g. 0x2132 gives 2 + 50 * 0.01 =
    // 2.5; bend_step_ spreads that over half the 14-bit bend span.
    bend_range_ = ((rpn0_value_ >> 7) - 64) + (rpn0_value_ & 0x7F) * 0.01;
    bend_step_ = bend_range_ / 8192.0;
}

void MidiChannelState::update_tuning() {
    // Same encoding as the bend range: MSB 65 with LSB 25 gives tuning 1.25.
    tuning_ = ((tuning_word_ >> 7) - 64) + (tuning_word_ & 0x7F) * 0.01;
}

void MidiChannelState::select_rpn_msb(int v) {
    rpn_number_ = with_msb(rpn_number_, v);
    kind_ = Rpn;
}

void MidiChannelState::select_rpn_lsb(int v) {
    rpn_number_ = with_lsb(rpn_number_, v);
    kind_ = Rpn;
}

void MidiChannelState::select_nrpn_msb(int v) {
    nrpn_number_ = with_msb(nrpn_number_, v);
    kind_ = Nrpn;
}

void MidiChannelState::select_nrpn_lsb(int v) {
    nrpn_number_ = with_lsb(nrpn_number_, v);
    kind_ = Nrpn;
}

void MidiChannelState::data_entry_msb(int v) {
    data_entry(true, v);
}

void MidiChannelState::data_entry_lsb(int v) {
    data_entry(false, v);
}

void MidiChannelState::data_entry(bool msb, int v) {
    // set replaces only the half that this data entry addresses and keeps the other 7 bits.
    const auto set = [msb, v](int word) { return msb ? with_msb(word, v) : with_lsb(word, v); };
    if (kind_ == Nrpn) {
        // NRPN numbers beyond the table can be selected, but data entry to them is dropped.
        if (nrpn_number_ < NrpnTableSize) {
            auto& value = nrpn_values_[static_cast<std::size_t>(nrpn_number_)];
            value = static_cast<std::uint16_t>(set(value));
        }
        return;
    }
    switch (rpn_number_) {
    case 0:
        rpn0_value_ = set(rpn0_value_);
        update_bend_range();
        break;
    case 1:
        tuning_word_ = set(tuning_word_);
        update_tuning();
        break;
    case 2:
        // Coarse tuning has no fine part.
        if (msb) {
            // Clears the fine part, so coarse value 66 gives tuning exactly 2.
            tuning_word_ = (v & 0x7F) << 7;
            update_tuning();
        }
        break;
    // Data entry while the null RPN is selected restores the default bend range and tuning.
    case RpnNull: reset_rpn(); break;
    default: break;
    }
}

int MidiChannelState::get_rpn_value() const {
    switch (rpn_number_) {
    case 0: return rpn0_value_;
    case 1: return tuning_word_;
    // Coarse tuning reports only its MSB, e.g. word 0x2100 reads back as 66.
    case 2: return tuning_word_ >> 7;
    default: return 0;
    }
}

int MidiChannelState::get_nrpn_value() const {
    if (nrpn_number_ >= NrpnTableSize) return 0;
    return static_cast<std::int16_t>(nrpn_values_[static_cast<std::size_t>(nrpn_number_)]);
}

void MidiChannelState::note_on(int note, int velocity, double detune) {
    held_.set(static_cast<std::size_t>(note & 0x7F));
    // The pitch sent is note plus detune plus channel tuning, e.g. note 60, detune 0.5, tuning
    // 1.25 gives 61.75; velocity 64 scales to 1.
    if (receiver_ != nullptr)
        receiver_->note_on(channel_, note, static_cast<float>(note + detune + tuning_), 0,
                           velocity * PerStep, 1);
}

void MidiChannelState::note_off(int note, int velocity) {
    held_.reset(static_cast<std::size_t>(note & 0x7F));
    if (receiver_ != nullptr) receiver_->note_off(channel_, note, velocity * PerStep);
}

void MidiChannelState::poly_pressure(int note, int pressure) {
    if (receiver_ != nullptr) receiver_->key_pressure(channel_, note, pressure * PerStep);
}

void MidiChannelState::channel_pressure(int pressure) {
    if (receiver_ == nullptr) return;
    // Sends one key pressure per held note, so nothing is sent when no note is held.
    for (int k = 0; k < 128; ++k)
        if (held_[static_cast<std::size_t>(k)])
            receiver_->key_pressure(channel_, k, pressure * PerStep);
}

void MidiChannelState::program_change(int program) {
    program_ = program;
    // The number sent extends the program by bank, as program + bank * 128.
    if (receiver_ != nullptr) receiver_->program_change(channel_, program + bank_ * 128);
}

void MidiChannelState::pitch_bend(int lsb, int msb) {
    // Centred on MSB 64: msb 64, lsb 0 gives 0; msb 127, lsb 127 gives 8191 steps, just under the
    // range; msb 0, lsb 0 gives -8192 steps.
    bend_ = ((msb - 64) * 128 + lsb) * bend_step_;
    if (receiver_ != nullptr) receiver_->pitch_bend(channel_, static_cast<float>(bend_));
}

} // namespace zevu
