/*
 * Holds the ten LFO waveform names and three constant rows describing the LFO's period, depth and
 * waveform parameters. Each parameter class's constructor passes its row to its base. The period
 * goes through TimedParam with a time converter and a display width of 6. Depth and waveform go
 * through TabledParam.
 */
#include "dsp/lfo_params.h"

namespace zevu {

// The order sets the number of each waveform: a stored waveform value v shows as Names[round(v)].
const char* const ParamLfoWf::Names[10] = {"Sine",        "Triangle",  "Square",   "Ramp Up",
                                           "Cos Up",      "Ramp Down", "Cos Down", "Random",
                                           "Brown Noise", "Red Noise"};

namespace {

using M = ParamMap;
using T = ParamText;
using P = ParamParse;

// clang-format off
//                           suffix        unit map             lo        hi   curve text        dec parse       parse lo parse hi choices           count discrete
const ParamTraits Period = {" LFO per",   "",  M::Exponential, 0.015625, 256, 0,    T::Fixed,   0,  P::None,    0,       0,       nullptr,          0,    false};
// Depth is a plain 0..1 fraction: 0.25 shows as "25.00", and a typed "25" reads back as 0.25.
const ParamTraits Depth  = {" LFO depth", "%", M::Linear,      0,        1,   0,    T::Percent, 2,  P::Percent, 0,       1,       nullptr,          0,    false};
// A Steps map with hi 9 gives the integers 0..9, which are ten choices. Adding a waveform means
// changing the Names size, hi and the count 10 together.
const ParamTraits Wave   = {" LFO WF",    "",  M::Steps,       0,        9,   0,    T::Choice,  0,  P::None,    0,       0,       ParamLfoWf::Names, 10,  true};
// clang-format on

constexpr int PeriodWidth = 6;

} // namespace

// The Period row's lo and hi equal MinBeats and MaxBeats in the header, so changing one means
// changing the other.
ParamLfoPer::ParamLfoPer(const TimeUnitConverter* converter)
    : TimedParam<ParamNamed>(Period, converter, PeriodWidth) {}

ParamLfoDepth::ParamLfoDepth() : TabledParam<ParamNamed>(Depth) {}

ParamLfoWf::ParamLfoWf() : TabledParam<ParamNamed>(Wave) {}

} // namespace zevu
