#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

// Input scans for the idle state. A sample is silent when it is a zero of either sign or not
// finite (which counts as silence on the way in); the tests look at the bits, so they hold
// whatever the floating-point options.

inline bool is_silent(float x) {
    const std::uint32_t a = std::bit_cast<std::uint32_t>(x) & 0x7fffffffu;
    return a == 0 || a >= 0x7f800000u;
}

// Index of the first frame of n where either channel sounds; n when none does.
inline int first_sound(const float* l, const float* r, int n) {
    constexpr int Group = 16;
    int j = 0;
    // Whole groups first: a branch-free test per group, which vectorises.
    for (; j + Group <= n; j += Group) {
        std::uint32_t sound = 0;
        for (int k = 0; k < Group; ++k)
            sound |= static_cast<std::uint32_t>(!is_silent(l[j + k])) |
                     static_cast<std::uint32_t>(!is_silent(r[j + k]));
        if (sound != 0) break;
    }
    for (; j < n; ++j)
        if (!is_silent(l[j]) || !is_silent(r[j])) return j;
    return n;
}

// Frames at the end of n where neither channel sounds.
inline int silent_tail(const float* l, const float* r, int n) {
    int j = n;
    while (j > 0 && is_silent(l[j - 1]) && is_silent(r[j - 1]))
        --j;
    return n - j;
}

// The largest magnitude of x[0..n).
inline float peak_magnitude(const float* x, int n) {
    float m = 0.0f;
    for (int j = 0; j < n; ++j)
        m = std::max(m, std::fabs(x[j]));
    return m;
}
