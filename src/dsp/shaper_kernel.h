#pragma once

#include "dsp/hermite_table.h"
#include "dsp/waveshapers.h"

// The distortion's shaping of one sample, or of four or eight at once: the same arithmetic in
// every width, so every path gives the same bits. Overloads of the shapers and of vmin/vmax for
// a wider lane type are declared before this header is included.
struct ShaperSettings {
    const HermiteTable16* sat;
    const HermiteTable16* fold;
    float drive, prev_drive, fold_factor, prev_fold_factor;
    float sat_gain, fold_gain, prev_sat_gain, prev_fold_gain;
    float new_sat_step, old_sat_step, new_fold_step, old_fold_step;
};

// x: the input lanes; t: each lane's position in the control block (for the crossfade).
// Always inlined: the wide paths' files, each built for its own instruction set, must not share
// a copy.
template <bool Sat, bool Fold, bool Crossfade, class F>
[[gnu::always_inline]] inline F shape_lanes(const ShaperSettings& s, F x, F t) {
    F y = x * 0.0f;
    if constexpr (Crossfade) {
        if constexpr (Sat)
            y += vmin(t * s.new_sat_step, F{} + s.sat_gain) *
                     waveshapers::saturate(*s.sat, s.drive * x) +
                 vmax(s.prev_sat_gain - t * s.old_sat_step, F{}) *
                     waveshapers::saturate(*s.sat, s.prev_drive * x);
        if constexpr (Fold)
            y += vmin(t * s.new_fold_step, F{} + s.fold_gain) *
                     waveshapers::fold(*s.fold, s.fold_factor * x) +
                 vmax(s.prev_fold_gain - t * s.old_fold_step, F{}) *
                     waveshapers::fold(*s.fold, s.prev_fold_factor * x);
    } else {
        (void)t;
        if constexpr (Sat) y += s.sat_gain * waveshapers::saturate(*s.sat, s.drive * x);
        if constexpr (Fold) y += s.fold_gain * waveshapers::fold(*s.fold, s.fold_factor * x);
    }
    return y;
}

// Shapes the longest run of whole eight-sample groups where the processor has wide vectors;
// answers how many samples it did (0 elsewhere). `start` is the first sample's position in the
// control block.
int shape_wide(bool sat, bool fold, bool crossfade, const ShaperSettings& s, float* buf, int len,
               float start);
