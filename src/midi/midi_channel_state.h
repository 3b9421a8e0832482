#pragma once

#include <array>
#include <bitset>
#include <cstdint>

namespace zevu {

class MidiReceiverInterface;

// What one MIDI channel remembers between messages: held notes, the selected RPN or NRPN
// number and the values data entry gave them, bend range and tuning. Decoded messages go to
// the receiver. Used by one thread at a time: the one delivering its device's MIDI.
class MidiChannelState {
public:
    enum Kind { Rpn = 0, Nrpn = 1 };
    static constexpr int NrpnTableSize = 256;
    static constexpr int RpnNull = 16383;

    virtual ~MidiChannelState() = default;

    void reset(MidiReceiverInterface* receiver, int channel);

    void select_rpn_msb(int v);
    void select_rpn_lsb(int v);
    void select_nrpn_msb(int v);
    void select_nrpn_lsb(int v);
    void data_entry_msb(int v);
    void data_entry_lsb(int v);

    int get_selected_kind() const { return kind_; }
    int get_rpn_number() const { return rpn_number_; }
    int get_rpn_value() const;
    int get_nrpn_number() const { return nrpn_number_; }
    int get_nrpn_value() const;

    // Channel messages, decoded for the receiver.
    void note_on(int note, int velocity, double detune);
    void note_off(int note, int velocity);
    void poly_pressure(int note, int pressure);
    void channel_pressure(int pressure);
    void program_change(int program);
    void pitch_bend(int lsb, int msb);

    double get_bend_range() const { return bend_range_; }
    double get_tuning() const { return tuning_; }
    double get_bend() const { return bend_; }
    bool is_held(int note) const { return note >= 0 && note < 128 && held_[note]; }

private:
    void data_entry(bool msb, int v);
    void reset_rpn();
    void update_bend_range();
    void update_tuning();
    static int with_msb(int word, int v) { return (word & 0x7F) | ((v & 0x7F) << 7); }
    static int with_lsb(int word, int v) { return (word & 0x3F80) | (v & 0x7F); }

    MidiReceiverInterface* receiver_ = nullptr;
    int channel_ = 0;
    std::bitset<128> held_;
    int kind_ = Rpn;
    int bank_ = 0;
    int program_ = 0;
    int rpn_number_ = 0;
    int rpn0_value_ = 0x2100;
    int tuning_word_ = 0x2000;
    int nrpn_number_ = 0;
    std::array<std::uint16_t, NrpnTableSize> nrpn_values_{};
    double bend_range_ = 2.0;
    double bend_step_ = 2.0 / 8192.0;
    double tuning_ = 0.0;
    double bend_ = 0.0;
};

} // namespace zevu
