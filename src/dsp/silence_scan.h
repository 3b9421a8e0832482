#pragma once

#include "dsp/wide_loops.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

// Input scans for the idle state. A sample is silent when it is a zero of either sign or not
// finite (which counts as silence on the way in); the tests look at the bits, so they hold
// whatever the floating-point options.

// Sounding magnitudes, as bits less one, lie below this: zeros wrap round to the top and
// infinities and NaN lie at or above it.
inline constexpr std::uint32_t SoundLimit = 0x7f7fffffu;

inline bool is_silent(float x) {
    return (std::bit_cast<std::uint32_t>(x) & 0x7fffffffu) - 1u >= SoundLimit;
}

// Index of the first frame of n where either channel sounds; n when none does.
inline int first_sound(const float* l, const float* r, int n) {
    using U4 = std::uint32_t __attribute__((vector_size(16)));
    auto bits = [](const float* p) {
        U4 a;
        __builtin_memcpy(&a, p, sizeof a);
        return a;
    };
    // Groups of frames: where all are zeros of either sign their bits OR to nothing but sign
    // bits; otherwise the samples are looked at one by one, since the group may hold only
    // non-finite ones. Eight lanes at a time first where the processor has them.
    constexpr int Group = 32;
    int j = silent_groups_wide(l, r, n);
    for (; j + Group <= n; j += Group) {
        U4 any = bits(l + j) | bits(r + j);
        for (int k = 4; k < Group; k += 4)
            any |= bits(l + j + k) | bits(r + j + k);
        using U2 = std::uint64_t __attribute__((vector_size(16)));
        const U2 halves = (U2)(any << 1); // without the signs
        if ((halves[0] | halves[1]) == 0) continue;
        for (int k = j; k < j + Group; ++k)
            if (!is_silent(l[k]) || !is_silent(r[k])) return k;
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
