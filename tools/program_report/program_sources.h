#pragma once

#include "program_report/program_analysis.h"

#include <string>

namespace programs {

// The sources the programs are measured on, each followed by silence up to `seconds`.
struct Source {
    std::string name;
    Stereo audio;
};

// The demo phrase (plucks and clicks) folded to one channel and set in the centre, as a mono
// track on a centred channel reaches an insert.
Source centred_phrase(double rate, double seconds);
// The demo phrase as it is: plucks and clicks panned from far left to far right.
Source wide_phrase(double rate, double seconds);
// One sample at 0.5 in both channels: the program's echoes one by one, without the music.
Source centred_click(double rate, double seconds);

} // namespace programs
