/*
 * Defines the trait row behind each delay-line stage parameter and the choice names of the two
 * type parameters. Each constructor hands its row to DlyParam, which keeps a reference to it, so
 * the rows must live at namespace scope for the whole run. The suffix, unit, mapping, display text
 * and parsing all come from that row.
 */
#include "dsp/stage_params.h"

using M = ParamMap;
using T = ParamText;
using P = ParamParse;

// The order gives each choice its value: filter type 0 is Low-pass and 3 is Band-pass, matching
// the row's range of 0 to 3 and count of 4.
const char* const ParamDlyFiltType::Names[4] = {"Low-pass", "High-pass", "Resonator", "Band-pass"};
const char* const ParamDlyDistType::Names[2] = {"Ovrdrv", "Puncher"};

namespace {

// clang-format off
//                               suffix          unit  map             lo      hi       curve text         dec parse        parse lo parse hi choices                  count discrete
const ParamTraits FiltType   = {" filt type",   "",   M::Steps,       0,      3,       0,    T::Choice,   0,  P::None,     0,       0,       ParamDlyFiltType::Names, 4,    true};
const ParamTraits FiltCutoff = {" filt cutoff", "Hz", M::Exponential, 40,     10240,   0,    T::Hz,       0,  P::Number,   40,      10240,   nullptr,                 0,    false};
const ParamTraits FiltReso   = {" filt reso",   "dB", M::Exponential, 0.0625, 16,      0,    T::Db,       1,  P::Db,       0.0625,  16,      nullptr,                 0,    false};
const ParamTraits FiltQ      = {" filt Q",      "",   M::Exponential, 0.1,    10,      0,    T::Fixed,    2,  P::Number,   0.1,     10,      nullptr,                 0,    false};
const ParamTraits DistType   = {" disto type",  "",   M::Linear,      0,      1,       0,    T::Choice,   0,  P::None,     0,       0,       ParamDlyDistType::Names, 2,    false};
const ParamTraits DistLvl    = {" disto lvl",   "%",  M::Linear,      0,      1,       0,    T::Percent,  1,  P::Percent,  0,       1,       nullptr,                 0,    false};
const ParamTraits HsCutoff   = {" HS cutoff",   "Hz", M::Exponential, 200,    20000,   0,    T::Hz,       0,  P::Number,   200,     20000,   nullptr,                 0,    false};
// The level is the shelf's gain above its cutoff, from 0 to 1; from 0.99 up the shelf is bypassed.
const ParamTraits HsLvl      = {" HS level",    "dB", M::Linear,      0,      1,       0,    T::LevelDb,  1,  P::LevelDb,  0,       1,       nullptr,                 0,    false};
// clang-format on

} // namespace

// The classes differ only in which row they pass.
ParamDlyFiltType::ParamDlyFiltType() : DlyParam(FiltType) {}
ParamDlyFiltCutoff::ParamDlyFiltCutoff() : DlyParam(FiltCutoff) {}
ParamDlyFiltReso::ParamDlyFiltReso() : DlyParam(FiltReso) {}
ParamDlyFiltQ::ParamDlyFiltQ() : DlyParam(FiltQ) {}
ParamDlyDistType::ParamDlyDistType() : DlyParam(DistType) {}
ParamDlyDistLvl::ParamDlyDistLvl() : DlyParam(DistLvl) {}
ParamDlyHsCutoff::ParamDlyHsCutoff() : DlyParam(HsCutoff) {}
ParamDlyHsLvl::ParamDlyHsLvl() : DlyParam(HsLvl) {}
