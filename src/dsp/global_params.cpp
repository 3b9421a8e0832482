/*
 * Gives the two global parameters their behaviour: Tempo either pushes its value into the shared
 * TimeUnitConverter or follows the tempo read back from it, and Flags packs mode bits into one
 * value whose BeatUnit bit sets the converter's unit on each update. Both keep the converter
 * pointer they are built with and use it in every update().
 */
#include "dsp/global_params.h"

#include "framework/text_buffer.h"
#include "framework/time_unit_converter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using M = ParamMap;
using T = ParamText;
using P = ParamParse;

// clang-format off
//                           suffix unit   map         lo  hi   curve text       dec parse      parse lo parse hi choices  count discrete
const ParamTraits Tempo  = {"",    "BPM", M::Linear,  60, 240, 0,    T::Fixed,  3,  P::Number, 60,      240,     nullptr, 0,    false};
const ParamTraits Flags  = {"",    "",    M::Linear,  0,  256, 0,    T::Fixed,  0,  P::None,   0,       0,       nullptr, 0,    false};
// clang-format on

} // namespace

ParamTempo::ParamTempo(TimeUnitConverter* converter) : GlobalParam(Tempo), converter_(converter) {}

void ParamTempo::update() {
    if (!host_supplies_tempo()) {
        converter_->set_tempo(get_value());
        return;
    }
    const double host = converter_->get_tempo();
    // Takes the host's tempo only when it differs by more than 0.0001 BPM, so a difference from
    // rounding alone leaves the value as it is.
    if (std::fabs(host - get_value()) > 0.0001) change_value(host);
}

ParamFlags::ParamFlags(TimeUnitConverter* converter) : GlobalParam(Flags), converter_(converter) {}

int ParamFlags::bits(double v) {
    // Rounds to the nearest whole number and keeps the low eight bits: 65.4 gives 65, that is
    // BeatUnit plus Flag2Mute.
    return static_cast<int>(std::lround(v)) & 255;
}

double ParamFlags::from_normalized(float n) const {
    // 1.0, the top of a host's slider, is every flag on, not none.
    return static_cast<double>(std::clamp(static_cast<int>(std::lround(256.0 * n)), 0, 255));
}

float ParamFlags::to_normalized(double v) const {
    return static_cast<float>(v / 256.0);
}

void ParamFlags::get_display(char* text, int capacity, double v) const {
    static const char* const tokens[7][2] = {{"", "F2"}, {"", "F1"}, {"", "M2"},  {"", "M1"},
                                             {"", "SL"}, {"1", "2"}, {"MS", "BT"}};
    const int f = bits(v);
    std::string out;
    // Walks from bit 6 down, so the unit token comes first; each bit picks its off or on token and
    // an empty one adds nothing, so 65 shows "BT 1 F2".
    for (int bit = 6; bit >= 0; --bit) {
        const char* token = tokens[bit][(f >> bit) & 1];
        if (*token == '\0') continue;
        if (!out.empty()) out += ' ';
        out += token;
    }
    zevu::copy_text(text, capacity, out);
}

void ParamFlags::update() {
    converter_->set_unit((bits(get_value()) & BeatUnit) ? TimeUnitConverter::Beats
                                                        : TimeUnitConverter::Seconds);
}
