#pragma once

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
