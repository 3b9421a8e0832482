#pragma once

#include "dsp/float4.h"
#include "dsp/hermite_table.h"

// The distortion's two shapers as table lookups with a cubic per sample: no transcendental
// function runs in the audio loop. Both tables are built once for the whole library. Each
// shaper comes for one sample and for four; both give the same bits for the same input.
namespace waveshapers {

// tanh on -8..8 as 16 Hermite segments.
const HermiteTable16& saturator_table();
// sin(2 pi y / 16) over one period (the LFO's sine table).
const HermiteTable16& fold_table();

// Limits v to lo..hi; NaN becomes lo, rather than indexing anywhere. Comparisons compile to
// plain max/min instructions, where std::fmin and std::fmax are library calls.
inline float limit(float v, float lo, float hi) {
    return vmin(vmax(v, lo), hi);
}
inline Float4 limit(Float4 v, float lo, float hi) {
    const Float4 l = splat4(lo), h = splat4(hi);
    v = v > l ? v : l;
    return v < h ? v : h;
}

// Floors by truncation and a correction: std::floor is a library call on baseline x86-64.
inline int floor_int(float v) {
    const int t = static_cast<int>(v);
    return t - (static_cast<float>(t) > v);
}
inline Int4 floor_int(Float4 v) {
    const Int4 t = __builtin_convertvector(v, Int4);
    return t + (__builtin_convertvector(t, Float4) > v); // true is -1 in a vector compare
}

// The four segments' coefficients for four lanes, transposed to one vector per power.
inline void gather(const HermiteTable16& t, Int4 k, Float4& c0, Float4& c1, Float4& c2,
                   Float4& c3) {
    const Float4 r0 = load4(t.segment(k[0])), r1 = load4(t.segment(k[1]));
    const Float4 r2 = load4(t.segment(k[2])), r3 = load4(t.segment(k[3]));
    const Float4 a = __builtin_shufflevector(r0, r1, 0, 4, 1, 5);
    const Float4 b = __builtin_shufflevector(r2, r3, 0, 4, 1, 5);
    const Float4 c = __builtin_shufflevector(r0, r1, 2, 6, 3, 7);
    const Float4 d = __builtin_shufflevector(r2, r3, 2, 6, 3, 7);
    c0 = __builtin_shufflevector(a, b, 0, 1, 4, 5);
    c1 = __builtin_shufflevector(a, b, 2, 3, 6, 7);
    c2 = __builtin_shufflevector(c, d, 0, 1, 4, 5);
    c3 = __builtin_shufflevector(c, d, 2, 3, 6, 7);
}

inline Float4 eval4(const HermiteTable16& t, Int4 k, Float4 u) {
    Float4 c0, c1, c2, c3;
    gather(t, k, c0, c1, c2, c3);
    return ((c3 * u + c2) * u + c1) * u + c0;
}

// tanh(u), held at tanh(+-8) outside -8..8 (tanh(7.999) equals tanh(8) in float).
inline float saturate(const HermiteTable16& t, float u) {
    u = limit(u, -8.0f, 7.999f);
    return t.eval_segment(static_cast<int>(u + 8.0f), u);
}
inline Float4 saturate(const HermiteTable16& t, Float4 u) {
    u = limit(u, -8.0f, 7.999f);
    return eval4(t, __builtin_convertvector(u + splat4(8.0f), Int4), u);
}

// sin(2 pi y / 16) for any y. The segment is evaluated at its index plus the fraction, which
// stays inside the segment even where y mod 16 would round up to 16.
inline float fold(const HermiteTable16& s, float y) {
    y = limit(y, -1.0e6f, 1.0e6f);
    const int whole = floor_int(y);
    const int k = whole & 15;
    return s.eval_segment(k, static_cast<float>(k) + (y - static_cast<float>(whole)));
}
inline Float4 fold(const HermiteTable16& s, Float4 y) {
    y = limit(y, -1.0e6f, 1.0e6f);
    const Int4 whole = floor_int(y);
    const Int4 k = whole & 15;
    return eval4(s, k,
                 __builtin_convertvector(k, Float4) + (y - __builtin_convertvector(whole, Float4)));
}

} // namespace waveshapers
