#pragma once

#include "dsp/control_block.h"

// How a read position follows a delay change over one control block. Reading at a moving
// delay plays at speed 1 - change/ControlBlock: within the limit it glides (a brief pitch bend),
// beyond it the old and new readings are crossfaded instead.
enum class DelayMove { Steady, Glide, Crossfade };

inline DelayMove delay_move(int from, int to, double max_speed) {
    if (from == to) return DelayMove::Steady;
    const double speed = 1.0 - static_cast<double>(to - from) / ControlBlock;
    return (speed <= max_speed && speed >= -max_speed) ? DelayMove::Glide : DelayMove::Crossfade;
}
