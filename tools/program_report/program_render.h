#pragma once

#include "presets/program_slot.h"
#include "program_report/program_analysis.h"
#include "render/render_target.h"

namespace programs {

// Sets every parameter of `target` to the program's normalized values, as a host restoring
// a program parameter by parameter would.
void apply_program(offline::RenderTarget& target, const zevu::ProgramSlot& program);
// Resets `target` (its rate and program already set) and runs `source` through it in host
// blocks of `block` frames; the output has the source's length.
Stereo process(offline::RenderTarget& target, const Stereo& source, int block = 512);

} // namespace programs
