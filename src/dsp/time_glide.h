#pragma once

#include "dsp/delay_move.h"
#include "dsp/full_lfo_param.h"

// A new delay time glides there over this long, so that a series of steps (automation, a
// morph, a knob) becomes one continuous move instead of a pitch blip at every step.
inline constexpr float TimeGlideSeconds = 0.1f;

// Called after the time LFO's control update: a glide whose remaining way is too far to glide
// through within one control block ends at once, so that the delay jumps and is crossfaded as
// a single change; anything nearer goes on gliding. `delay_of` gives the delay in samples of a
// time in beats.
template <class DelayOf>
void end_time_glide_if_too_far(zevu::FullLfoParamBase& time, DelayOf delay_of, double max_speed) {
    if (!time.is_base_gliding()) return;
    const int from = delay_of(time.get_base()), to = delay_of(time.get_base_target());
    if (delay_move(from, to, max_speed) == DelayMove::Crossfade) time.jump_base_to_target();
}
