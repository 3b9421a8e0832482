#pragma once

#include "dsp/float4.h"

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
    std::uint32_t bad = 0;
    for (int j = 0; j < n; ++j)
        bad |= static_cast<std::uint32_t>(is_nonfinite(x[j]));
    if (bad == 0) return false;
    for (int j = 0; j < n; ++j)
        x[j] = finite_or_zero(x[j]);
    return true;
}
