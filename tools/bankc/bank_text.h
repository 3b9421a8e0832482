#pragma once

#include "framework/dsp_interface.h"
#include "presets/bank_manager.h"

#include <string>

namespace factory {

// Programs written as text, one section per program:
//
//   [Dub Echo]
//   D1 time = 3/4
//   D1 filt type = Low-pass
//   D1 disto type = @0.5
//
// Each line names a parameter by its full name and gives a value in that parameter's own text
// syntax; kinds without text entry take one of the texts they show ("Low-pass", "Sine",
// "BT 2 SL"), and "@x" gives a normalized value 0..1. Unnamed parameters keep their defaults.
// Blank lines and lines starting with '#' are skipped. Lines apply in order, so "Flags" (which
// decides whether times read as beats or seconds) and "Tempo" come first where they matter.
//
// Compiles the text through `algo`'s parameters into `bank`. Answers false with a message
// naming the line on any problem: an unknown name, a value the parameter cannot read, a
// line outside a program, a program without a name.
bool compile_bank_text(const std::string& text, zevu::DspInterface& algo, zevu::BankManager& bank,
                       std::string& error);

} // namespace factory
