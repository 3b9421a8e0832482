#include "dsp/finite_guard.h"
#include "dsp/wide_loops.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

std::vector<float> noise(int n, unsigned seed) {
    std::vector<float> v(static_cast<std::size_t>(n));
    for (float& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    return v;
}

std::uint32_t bits(float x) {
    return std::bit_cast<std::uint32_t>(x);
}

} // namespace

// Interleaving eight frames at a time: every frame in its place, non-finite samples (of
// either channel, anywhere in a group) as +0, the rest to the bit; nothing past what it did.
TEST(WideLoops, InterleaveKeepsFramesInOrderAndSilencesNonFinite) {
    const int n = 45;
    std::vector<float> l = noise(n, 1), r = noise(n, 2);
    l[3] = std::numeric_limits<float>::infinity();
    r[9] = -std::numeric_limits<float>::quiet_NaN();
    l[16] = -0.0f;
    r[30] = std::numeric_limits<float>::denorm_min();
    std::vector<float> dst(2 * n, 7.0f);
    const int done = interleave_finite_wide(l.data(), r.data(), dst.data(), n);
    if (done == 0) GTEST_SKIP() << "this processor has no AVX2";
    EXPECT_EQ(done, 40);
    for (int j = 0; j < n; ++j) {
        const auto k = static_cast<std::size_t>(j);
        const float wl = j < done ? finite_or_zero(l[k]) : 7.0f;
        const float wr = j < done ? finite_or_zero(r[k]) : 7.0f;
        EXPECT_EQ(bits(dst[2 * k]), bits(wl)) << "left " << j;
        EXPECT_EQ(bits(dst[2 * k + 1]), bits(wr)) << "right " << j;
    }
}

// Weighted squares into eight running sums, sample i into sum i % 8, with the quiet floor and
// NaN passing through as the four-lane loop has them.
TEST(WideLoops, WeightedSquaresSumPerLaneAsTheNarrowLoop) {
    const int n = 43;
    std::vector<float> x = noise(n, 3), w = noise(n, 4);
    x[5] = 1e-16f;  // below the floor: counts as 0
    x[6] = -1e-15f; // at it: counts
    x[20] = std::numeric_limits<float>::quiet_NaN();
    float sums[8] = {0.5f, 0, 0, 0, 0, 0, 0, -0.25f};
    float want[8];
    std::copy(sums, sums + 8, want);
    const int done = weighted_squares_wide(x.data(), w.data(), n, sums);
    if (done == 0) GTEST_SKIP() << "this processor has no AVX2";
    EXPECT_EQ(done, 40);
    for (int i = 0; i < done; ++i) {
        const float v = x[static_cast<std::size_t>(i)];
        const float sq = std::fabs(v) < 1e-15f ? 0.0f : v * v;
        want[i % 8] += sq * w[static_cast<std::size_t>(i)];
    }
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(bits(sums[k]), bits(want[k])) << "sum " << k;
}

// A gain ramp eight samples at a time: each sample times start + i step, as the narrow loop.
TEST(WideLoops, GainRampMatchesTheNarrowLoop) {
    const int n = 37;
    std::vector<float> x = noise(n, 5);
    const std::vector<float> before = x;
    const float start = 0.8f, step = (1.3f - start) / static_cast<float>(n);
    const int done = gain_ramp_wide(x.data(), n, start, step);
    if (done == 0) GTEST_SKIP() << "this processor has no AVX2";
    EXPECT_EQ(done, 32);
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const float want =
            i < done ? before[k] * (start + static_cast<float>(i) * step) : before[k];
        EXPECT_EQ(bits(x[k]), bits(want)) << "sample " << i;
    }
}
