#pragma once

#include "dsp/tabled_param.h"
#include "framework/text_buffer.h"
#include "framework/time_unit_converter.h"

#include <algorithm>

// A time held in beats and shown and read in the converter's unit (seconds, beats or
// milliseconds), in at most `width` characters; parsed times are limited to the row's range.
template <class Naming> class TimedParam : public TabledParam<Naming> {
public:
    TimedParam(const ParamTraits& traits, const TimeUnitConverter* converter, int width)
        : TabledParam<Naming>(traits), converter_(converter), width_(width) {}

    void get_label(char* text, int capacity) const override {
        zevu::copy_text(text, capacity, converter_->unit_label());
    }
    void get_display(char* text, int capacity, double beats) const override {
        zevu::copy_text(text, capacity, converter_->format_beats(beats, width_));
    }
    double parse(const char* text, bool& ok) const override {
        const double beats = converter_->parse_beats(text, ok);
        return ok ? std::clamp(beats, this->traits().lo, this->traits().hi) : 0.0;
    }

private:
    const TimeUnitConverter* converter_;
    int width_;
};
