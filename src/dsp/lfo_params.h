#pragma once

#include "dsp/tabled_param.h"
#include "dsp/timed_param.h"
#include "framework/param_named.h"

namespace zevu {

// The three parameters every LFO unit owns, named after the parameter it modulates.

class ParamLfoPer : public TimedParam<ParamNamed> {
public:
    static constexpr double MinBeats = 0.015625, MaxBeats = 256.0, DefaultBeats = 1.0;
    explicit ParamLfoPer(const TimeUnitConverter* converter);
};

class ParamLfoDepth : public TabledParam<ParamNamed> {
public:
    ParamLfoDepth();
};

class ParamLfoWf : public TabledParam<ParamNamed> {
public:
    static const char* const Names[10];
    ParamLfoWf();
};

} // namespace zevu
