#pragma once

#include "dsp/float4.h"
#include "dsp/wide_loops.h"

#include <bit>
#include <cstdint>

// Non-finite samples (another plug-in upstream can send one) must not reach a ring or a
// recursive filter: one NaN there would stay for good. The tests look at the exponent bits, so
// they hold whatever the floating-point options, and the loops vectorise.

inline bool is_nonfinite(float x) {
    return (std::bit_cast<std::uint32_t>(x) & 0x7f800000u) == 0x7f800000u;
}

// NaN and both infinities count as silence.
inline float finite_or_zero(float x) {
    return is_nonfinite(x) ? 0.0f : x;
}

// The same for four samples.
inline Float4 finite_or_zero(Float4 x) {
    Int4 bits;
    __builtin_memcpy(&bits, &x, sizeof bits);
    const Int4 finite = (bits & 0x7f800000) != 0x7f800000;
    return (Float4)(bits & finite);
}

// Replaces every non-finite sample of x[0..n) by silence; true when there was one.
inline bool zero_nonfinite(float* x, int n) {
    // An exponent of all ones, plus one in its lowest place, carries into the sign bit; no
    // other does. The sums are ORed, and only the sign bit is looked at in the end.
    constexpr std::uint32_t Exponent = 0x7f800000u, Low = 0x00800000u;
    unsigned wide = 0;
    int j = nonfinite_scan_wide(x, n, wide);
    UInt4 lanes = {};
    for (; j + 4 <= n; j += 4) {
        UInt4 bits;
        __builtin_memcpy(&bits, x + j, sizeof bits);
        lanes |= (bits & Exponent) + Low;
    }
    std::uint32_t bad = wide | (lanes[0] | lanes[1]) | (lanes[2] | lanes[3]);
    for (; j < n; ++j)
        bad |= (std::bit_cast<std::uint32_t>(x[j]) & Exponent) + Low;
    if ((bad & 0x80000000u) == 0) return false;
    for (int j = 0; j < n; ++j)
        x[j] = finite_or_zero(x[j]);
    return true;
}
