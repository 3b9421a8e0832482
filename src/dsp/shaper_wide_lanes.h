#pragma once

// The distortion's shapers eight samples at a time, for files built for wide vector units
// (AVX2; AVX-512, whose two-table permute picks from the 16 segments in one instruction): the
// tables sit in registers and each coefficient is picked with a permute instead of a memory
// gather. The arithmetic is the narrower paths' own (no fused multiply-add), so the result is
// the same to the bit. Each including file has its own copy (internal names, everything
// inlined), built for its own instruction set: no copy can stand in for another's.
#include "dsp/float4.h"

#include <immintrin.h>

using Float8 = float __attribute__((vector_size(32)));
using Int8 = int __attribute__((vector_size(32)));

namespace {

[[gnu::always_inline]] inline Float8 vmin(Float8 a, Float8 b) {
    return a < b ? a : b;
}
[[gnu::always_inline]] inline Float8 vmax(Float8 a, Float8 b) {
    return a > b ? a : b;
}

} // namespace

#include "dsp/hermite_table.h"

// Always inlined, as the copies of the shared shapers for other widths are.
namespace waveshapers {

[[gnu::always_inline]] inline Float8 splat8(float v) {
    return Float8{v, v, v, v, v, v, v, v};
}

[[gnu::always_inline]] inline Float8 limit(Float8 v, float lo, float hi) {
    const Float8 l = splat8(lo), h = splat8(hi);
    v = v > l ? v : l;
    return v < h ? v : h;
}

[[gnu::always_inline]] inline Float8 load8(const float* p) {
    Float8 v;
    __builtin_memcpy(&v, p, sizeof(v));
    return v;
}

// Segment k's polynomial at u for eight lanes, the coefficients picked from registers.
[[gnu::always_inline]] inline Float8 eval8(const HermiteTable16& t, Int8 k, Float8 u) {
    const __m256i index = reinterpret_cast<__m256i>(k);
#if defined(__AVX512VL__)
    auto pick = [&](int p) {
        return reinterpret_cast<Float8>(
            _mm256_permutex2var_ps(reinterpret_cast<__m256>(load8(t.power(p))), index,
                                   reinterpret_cast<__m256>(load8(t.power(p) + 8))));
    };
#else
    // Segments 0..7 from the first register, 8..15 from the second, by the index's bit 3.
    const __m256 upper = reinterpret_cast<__m256>(_mm256_slli_epi32(index, 28));
    auto pick = [&](int p) {
        const __m256 lo =
            _mm256_permutevar8x32_ps(reinterpret_cast<__m256>(load8(t.power(p))), index);
        const __m256 hi =
            _mm256_permutevar8x32_ps(reinterpret_cast<__m256>(load8(t.power(p) + 8)), index);
        return reinterpret_cast<Float8>(_mm256_blendv_ps(lo, hi, upper));
    };
#endif
    return ((pick(3) * u + pick(2)) * u + pick(1)) * u + pick(0);
}

[[gnu::always_inline]] inline Float8 saturate(const HermiteTable16& t, Float8 u) {
    u = limit(u, -8.0f, 7.999f);
    return eval8(t, __builtin_convertvector(u + splat8(8.0f), Int8), u);
}

[[gnu::always_inline]] inline Float8 fold(const HermiteTable16& s, Float8 y) {
    y = limit(y, -1.0e6f, 1.0e6f);
    const Int8 t = __builtin_convertvector(y, Int8);
    const Int8 whole = t + (__builtin_convertvector(t, Float8) > y);
    const Int8 k = whole & 15;
    return eval8(s, k,
                 __builtin_convertvector(k, Float8) + (y - __builtin_convertvector(whole, Float8)));
}

} // namespace waveshapers

#include "dsp/shaper_kernel.h"

namespace wide_shapers {
namespace {

template <bool Sat, bool Fold, bool Crossfade>
int run(const ShaperSettings& shared, float* buf, int len, float start) {
    // Copies of the tables and settings that no store to buf can reach, so that they stay in
    // registers across the loop instead of being loaded again for every group.
    const HermiteTable16 sat = *shared.sat, fold = *shared.fold;
    ShaperSettings s = shared;
    s.sat = &sat;
    s.fold = &fold;
    int i = 0;
    for (; i + 8 <= len; i += 8) {
        Float8 x;
        __builtin_memcpy(&x, buf + i, sizeof(x));
        const Float8 t =
            waveshapers::splat8(start + static_cast<float>(i)) + Float8{0, 1, 2, 3, 4, 5, 6, 7};
        const Float8 y = shape_lanes<Sat, Fold, Crossfade>(s, x, t);
        __builtin_memcpy(buf + i, &y, sizeof(y));
    }
    return i;
}

// Shapes the longest run of whole eight-sample groups; answers how many samples it did.
inline int shape(bool sat, bool fold, bool crossfade, const ShaperSettings& s, float* buf, int len,
                 float start) {
    if (sat && !fold)
        return crossfade ? run<true, false, true>(s, buf, len, start)
                         : run<true, false, false>(s, buf, len, start);
    if (fold && !sat)
        return crossfade ? run<false, true, true>(s, buf, len, start)
                         : run<false, true, false>(s, buf, len, start);
    return crossfade ? run<true, true, true>(s, buf, len, start)
                     : run<true, true, false>(s, buf, len, start);
}

} // namespace
} // namespace wide_shapers
