#include "dsp/lfo_params.h"

#include "dsp/param_text.h"
#include "dsp/time_unit_converter.h"
#include "framework/text_buffer.h"

#include <algorithm>
#include <cmath>

namespace zevu {

void ParamLfoPer::get_suffix(char* text, int capacity) const {
    copy_text(text, capacity, " LFO per");
}

void ParamLfoPer::get_label(char* text, int capacity) const {
    copy_text(text, capacity, converter_->unit_label());
}

double ParamLfoPer::from_normalized(float n) const {
    return std::exp2(14.0 * n - 6.0);
}

float ParamLfoPer::to_normalized(double v) const {
    return static_cast<float>((std::log2(v) + 6.0) / 14.0);
}

void ParamLfoPer::get_display(char* text, int capacity, double v) const {
    copy_text(text, capacity, converter_->format_beats(v, 6));
}

double ParamLfoPer::parse(const char* text, bool& ok) const {
    const double beats = converter_->parse_beats(text, ok);
    return ok ? std::clamp(beats, MinBeats, MaxBeats) : 0.0;
}

void ParamLfoDepth::get_suffix(char* text, int capacity) const {
    copy_text(text, capacity, " LFO depth");
}

void ParamLfoDepth::get_label(char* text, int capacity) const {
    copy_text(text, capacity, "%");
}

void ParamLfoDepth::get_display(char* text, int capacity, double v) const {
    param_text::percent_display(text, capacity, v, 2);
}

double ParamLfoDepth::parse(const char* text, bool& ok) const {
    return param_text::percent_parse(text, ok, 0.0, 1.0);
}

const char* const ParamLfoWf::Names[10] = {"Sine",        "Triangle",  "Square",   "Ramp Up",
                                           "Cos Up",      "Ramp Down", "Cos Down", "Random",
                                           "Brown Noise", "Red Noise"};

void ParamLfoWf::get_suffix(char* text, int capacity) const {
    copy_text(text, capacity, " LFO WF");
}

void ParamLfoWf::get_label(char* text, int capacity) const {
    copy_text(text, capacity, "");
}

double ParamLfoWf::from_normalized(float n) const {
    return std::floor(9.0 * n + 0.5);
}

void ParamLfoWf::get_display(char* text, int capacity, double v) const {
    param_text::choice_display(text, capacity, Names, 10, static_cast<int>(std::floor(v)));
}

double ParamLfoWf::parse(const char* text, bool& ok) const {
    return param_text::no_parse(text, ok);
}

} // namespace zevu
