#pragma once

#include "dsp/hermite_table.h"

#include <cmath>

// The distortion's two shapers as table lookups with a cubic per sample: no transcendental
// function runs in the audio loop. Both tables are built once for the whole library.
namespace waveshapers {

// tanh on -8..8 as 16 Hermite segments.
const HermiteTable16& saturator_table();
// sin(2 pi y / 16) over one period (the LFO's sine table).
const HermiteTable16& fold_table();

// Limits v to lo..hi; NaN becomes lo. Written as comparisons so that it compiles to plain
// max/min instructions, where std::fmin and std::fmax are library calls.
inline float limit(float v, float lo, float hi) {
    v = v > lo ? v : lo;
    return v < hi ? v : hi;
}

// Floors by truncation and a correction: std::floor is a library call on baseline x86-64.
inline int floor_int(float v) {
    const int t = static_cast<int>(v);
    return t - (static_cast<float>(t) > v);
}

// tanh(u), held at tanh(+-8) outside -8..8 (tanh(7.999) equals tanh(8) in float). NaN reads
// as -8 rather than indexing anywhere.
inline float saturate(const HermiteTable16& t, float u) {
    u = limit(u, -8.0f, 7.999f);
    return t.eval_segment(static_cast<int>(u + 8.0f), u);
}

// sin(2 pi y / 16) for any y. The segment is evaluated at its index plus the fraction, which
// stays inside the segment even where y mod 16 would round up to 16.
inline float fold(const HermiteTable16& s, float y) {
    y = limit(y, -1.0e6f, 1.0e6f);
    const int whole = floor_int(y);
    const int k = whole & 15;
    return s.eval_segment(k, static_cast<float>(k) + (y - static_cast<float>(whole)));
}

} // namespace waveshapers
