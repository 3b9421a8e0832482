#pragma once

#include "dsp/param_mixins.h"
#include "dsp/tabled_param.h"
#include "dsp/timed_param.h"
#include "framework/param_named.h"

// The parameter kinds of the taps, the delay lines' own (level, pan, time, feedback) and the
// global pre-delay level and feedback separation.

using GlobalParam = TabledParam<zevu::ParamNamed>;

class ParamDryLvl : public GlobalParam {
public:
    ParamDryLvl();
};

class ParamFdbkSeparation : public GlobalParam {
public:
    ParamFdbkSeparation();
};

class ParamDlyLvl : public TabledParam<ParamDlyMixin> {
public:
    ParamDlyLvl();
};

class ParamDlyPan : public TabledParam<ParamDlyMixin> {
public:
    ParamDlyPan();
};

class ParamDlyTime : public TimedParam<ParamDlyMixin> {
public:
    explicit ParamDlyTime(const TimeUnitConverter* converter);
};

class ParamDlyFdbk : public TabledParam<ParamDlyMixin> {
public:
    ParamDlyFdbk();
};

class ParamTapTime : public TimedParam<ParamTapMixin> {
public:
    explicit ParamTapTime(const TimeUnitConverter* converter);
};

class ParamTapLvl : public TabledParam<ParamTapMixin> {
public:
    ParamTapLvl();
};

class ParamTapPan : public TabledParam<ParamTapMixin> {
public:
    ParamTapPan();
};
