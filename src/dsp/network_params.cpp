/*
 * Builds the global, per-line and per-tap parameter classes for the delay network, each from one
 * constant row. Delay and tap rows carry only a suffix. The "D" or "Tap " prefix and the number
 * come from the mixin base, which gives names such as "D1 fdbk". Time parameters use TimedParam
 * with a converter and a display width of 5, and the others use TabledParam.
 */
#include "dsp/network_params.h"

namespace {

using M = ParamMap;
using T = ParamText;
using P = ParamParse;

// clang-format off
//                            suffix      unit  map             lo         hi   curve text        dec parse       parse lo parse hi choices  count discrete
const ParamTraits DryLvl   = {"",        "dB", M::Curve,       0,         4,   256,  T::LevelDb, 1,  P::LevelDb, 0,       4,       nullptr, 0,    false};
const ParamTraits FdbkSep  = {"",        "%",  M::Linear,      0,         1,   0,    T::Percent, 2,  P::Percent, 0,       1,       nullptr, 0,    false};
// The Curve map with curve 256 gives 0 at n = 0 and 4 at n = 1, and 4 * 15 / 255 ≈ 0.235 at n =
// 0.5, so most of the travel sits at low gains. Typed levels above about +12 dB clamp to 4.
const ParamTraits DlyLvl   = {" level",  "dB", M::Curve,       0,         4,   256,  T::LevelDb, 1,  P::LevelDb, 0,       4,       nullptr, 0,    false};
// pan_parse clamps to -1..1 on its own, so the parse bounds here are not read.
const ParamTraits DlyPan   = {" pan",    "%",  M::Linear,      -1,        1,   0,    T::Pan,     0,  P::Pan,     -1,      1,       nullptr, 0,    false};
// The Exponential map needs lo > 0. Here n = 0.5 gives 0.0078125 * sqrt(512) ≈ 0.177. The None
// parse means times cannot be typed in.
const ParamTraits DlyTime  = {" time",   "",   M::Exponential, 0.0078125, 4,   0,    T::Fixed,   0,  P::None,    0,       0,       nullptr, 0,    false};
const ParamTraits DlyFdbk  = {" fdbk",   "%",  M::Linear,      0,         1,   0,    T::Percent, 1,  P::Percent, 0,       1,       nullptr, 0,    false};
// The Curve map ignores lo and reaches 0 at n = 0, so a tap time can be zero, unlike a delay time.
const ParamTraits TapTime  = {" time",   "",   M::Curve,       0,         4,   64,   T::Fixed,   0,  P::None,    0,       0,       nullptr, 0,    false};
const ParamTraits TapLvl   = {" level",  "dB", M::Curve,       0,         4,   256,  T::LevelDb, 1,  P::LevelDb, 0,       4,       nullptr, 0,    false};
const ParamTraits TapPan   = {" pan",    "%",  M::Linear,      -1,        1,   0,    T::Pan,     0,  P::Pan,     -1,      1,       nullptr, 0,    false};
// clang-format on

// Delay and tap times show in at most five characters.
constexpr int TimeWidth = 5;

} // namespace

ParamDryLvl::ParamDryLvl() : GlobalParam(DryLvl) {}
ParamFdbkSeparation::ParamFdbkSeparation() : GlobalParam(FdbkSep) {}
ParamDlyLvl::ParamDlyLvl() : TabledParam<ParamDlyMixin>(DlyLvl) {}
ParamDlyPan::ParamDlyPan() : TabledParam<ParamDlyMixin>(DlyPan) {}
ParamDlyTime::ParamDlyTime(const TimeUnitConverter* c)
    : TimedParam<ParamDlyMixin>(DlyTime, c, TimeWidth) {}
ParamDlyFdbk::ParamDlyFdbk() : TabledParam<ParamDlyMixin>(DlyFdbk) {}
ParamTapTime::ParamTapTime(const TimeUnitConverter* c)
    : TimedParam<ParamTapMixin>(TapTime, c, TimeWidth) {}
ParamTapLvl::ParamTapLvl() : TabledParam<ParamTapMixin>(TapLvl) {}
ParamTapPan::ParamTapPan() : TabledParam<ParamTapMixin>(TapPan) {}
