#pragma once

#include "dsp/tabled_param.h"
#include "framework/param_named.h"

class TimeUnitConverter;

namespace zevu {

// The three parameters every LFO unit owns, named after the parameter it modulates.

using LfoParam = TabledParam<ParamNamed>;

class ParamLfoPer : public LfoParam {
public:
    static constexpr double MinBeats = 0.015625, MaxBeats = 256.0, DefaultBeats = 1.0;
    explicit ParamLfoPer(const TimeUnitConverter* converter);

    // Times show and read in the converter's unit; the value stays in beats.
    void get_label(char* text, int capacity) const override;
    void get_display(char* text, int capacity, double v) const override;
    double parse(const char* text, bool& ok) const override;

private:
    const TimeUnitConverter* converter_;
};

class ParamLfoDepth : public LfoParam {
public:
    ParamLfoDepth();
};

class ParamLfoWf : public LfoParam {
public:
    static const char* const Names[10];
    ParamLfoWf();
};

} // namespace zevu
