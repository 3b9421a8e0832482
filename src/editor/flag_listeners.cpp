/*
 * Keeps the flags parameter and three flip-flops in step. FlagListener reads the integer part of
 * the parameter as a bit set. refresh_from_param pushes each bit into its flip-flop tagged
 * SourceRefresh, and write_bit changes one bit and sends the whole value to the host between a
 * claim and a release. The per-bit listeners forward a user switch to the editor's FlagListener
 * but skip refresh-sourced changes, so a refresh never writes back. Delay2Listener and
 * MsBpmListener also update the editor's line count and time unit on every change.
 */
#include "editor/flag_listeners.h"

#include "editor/carvelle_gui.h"
#include "framework/host_gui_interface.h"
#include "framework/normalized_param_interface.h"
#include "gui/flip_flop.h"

#include <cmath>

void FlagListener::init(CarvelleGui& editor, diviva::FlipFlop& sustain, diviva::FlipFlop& two_lines,
                        diviva::FlipFlop& beats) {
    editor_ = &editor;
    sustain_ = &sustain;
    two_lines_ = &two_lines;
    beats_ = &beats;
}

int FlagListener::get_bits() const {
    if (param_ == nullptr) return 0;
    // The integer part, also of the small fraction each write adds; rounding to even keeps 0
    // at 0, where rounding halves away from zero would give -1, every bit set.
    return static_cast<int>(std::llrint(2.0 * param_->get_value() - 0.5) >> 1);
}

void FlagListener::write_bit(int bit, bool on) {
    if (host_ == nullptr || param_ == nullptr) return;
    int bits = get_bits();
    bits = on ? (bits | bit) : (bits & ~bit);
    // Steps seed_ by multiplying modulo 2147483647, so the added fraction seed_ * 0.25 /
    // 2147483647 stays below 0.25 and get_bits still reads back the bits. For example, 48 plus 0.1
    // gives llrint(96.2 - 0.5) = llrint(95.7) = 96, which shifts to 48.
    seed_ =
        static_cast<unsigned>((static_cast<unsigned long long>(seed_) * 16807ULL) % 2147483647ULL);
    const double natural = bits + seed_ * 0.25 / 2147483647.0;
    const int user = SourceUser;
    if (!host_->claim_param(index_, user)) return;
    host_->change_param_automated(index_, param_->to_normalized(natural), user);
    host_->release_param(index_, user);
}

void FlagListener::refresh_from_param() {
    const int bits = get_bits();
    for (auto [ff, bit] : {std::pair{sustain_, int{SustainLoop}},
                           std::pair{two_lines_, int{TwoLines}}, std::pair{beats_, int{BeatUnit}}})
        if (ff != nullptr) ff->set_value_program((bits & bit) != 0 ? 1.0 : 0.0, SourceRefresh);
}

double FlagBitListenerBase::value_changed(double value, int source) {
    // A refresh only mirrors the parameter, so it is not written back. The value 0.5 splits the
    // flip-flop's value into off and on.
    if (source != SourceRefresh) editor_.use_flag_listener().write_bit(bit_, value >= 0.5);
    return value;
}

double Delay2Listener::value_changed(double value, int source) {
    value = FlagBitListenerBase::value_changed(value, source);
    editor_.set_line_count(value >= 0.5 ? 2 : 1);
    return value;
}

double MsBpmListener::value_changed(double value, int source) {
    value = FlagBitListenerBase::value_changed(value, source);
    editor_.pass_time_unit_converter();
    return value;
}
