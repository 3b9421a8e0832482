/*
 * Checks that the eight-frame AVX2 mixing and delay-line reads give exactly the bits of the
 * one-frame formulas. A pseudo-random ring is read through GlidingRead, which supplies the
 * fixed-point start and step that the wide routines advance themselves. Each wide call returns how
 * many frames it did, and any frames past that count must keep their prefilled values. A wide call
 * returning zero is taken to mean the processor has no AVX2, and the test skips.
 */
#include "dsp/control_block.h"
#include "dsp/glide_wide.h"
#include "dsp/gliding_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace {

// Random interleaved frames with a copy of the first after the last.
std::vector<float> test_ring(int frames, unsigned seed) {
    // Two floats per frame, plus one extra frame that holds frame 0's pair, so a read whose second
    // index is one past the last frame finds frame 0's values.
    std::vector<float> ring(2 * static_cast<std::size_t>(frames) + 2);
    for (float& x : ring) {
        // A linear congruential step, so the same seed always gives the same ring.
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits of the state divided by 2^23 give a value in [0, 2), exact in a float,
        // so x lies in [-1, 1).
        x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    ring[ring.size() - 2] = ring[0];
    ring[ring.size() - 1] = ring[1];
    return ring;
}

// The tap's gains on one frame as the single-frame path computes them.
void gains(const TapMixTarget& m, int j, float inL, float inR, float& l, float& r) {
    // t counts frames from the block position m.k; for example, k = 17 and j = 3 give t = 20, the
    // point the gain ramp has reached.
    const float t = m.k + static_cast<float>(j);
    auto g = [&](int c) { return m.steady ? m.gain[c] : m.gain[c] + m.increment[c] * t; };
    // Gain 0 takes left to left, 1 left to right, 2 right to left and 3 right to right.
    l = g(0) * inL + g(2) * inR;
    r = g(1) * inL + g(3) * inR;
}

// Compares bit patterns, so +0 and -0, or two different NaNs, count as a mismatch where float ==
// would not.
void expect_same_bits(float got, float want, const char* what, int j) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want))
        << what << ", frame " << j;
}

} // namespace

// The eight-frame mixes must give the single-frame path's bits for every frame they do, and
// leave the rest alone: gliding reads forward and backward across the ring's end, reads at a
// steady delay and crossfades, with steady and ramping gains, writing and adding.
TEST(TapMixWide, MatchesTheSingleFrameMixToTheBit) {
    // With len = 61, not a multiple of eight, the wide routines do 56 frames and must leave the
    // last 5 alone.
    const int size = 1 << 10, mask = size - 1, len = 61;
    const std::vector<float> ring = test_ring(size, 7);
    const float* rg = ring.data();
    // Two of these start a few frames after the ring's start and move backward, so their reads
    // wrap to its end.
    const struct {
        int write;
        double delay, speed;
    } glides[] = {{1000, 990.3, 1.0 - 700.0 / 256.0},
                  {5, 3.7, 1.0 + 250.0 / 256.0},
                  {512, 200.25, 0.999},
                  {1023, 1000.9, -1.3}};
    const float from[4] = {0.9f, 0.1f, 0.3f, 0.7f}, to[4] = {0.2f, 0.8f, 0.6f, 0.4f};
    // Set once any wide call does work; if none does, the test skips at its end.
    bool ran = false;
    // first chooses between writing the mix over the output and adding it to what is there.
    for (const bool first : {true, false})
        for (const bool steady : {true, false}) {
            // Distinct prefills show both frames left untouched and whether a sum was added to the
            // old value.
            std::vector<float> L(len, 0.125f), R(len, -0.25f);
            const TapMixTarget m{{0.9f, 0.1f, 0.3f, 0.7f},
                                 {-1e-3f, 2e-3f, 5e-4f, -7e-4f},
                                 17.0f,
                                 L.data(),
                                 R.data(),
                                 first,
                                 steady};
            // Each kind: the wide call, and the single-frame result of frame j.
            auto check = [&](const char* what, int done, auto frame) {
                // Zero frames done means no wide path, so there is nothing to compare.
                if (done == 0) return;
                ran = true;
                EXPECT_EQ(done, len / 8 * 8) << what;
                for (int j = 0; j < len; ++j) {
                    float l = 0.0f, r = 0.0f;
                    frame(j, l, r);
                    // Frames past done must hold the prefill; otherwise the mix alone or prefill
                    // plus mix, in that order, since bit equality depends on the order of the
                    // additions.
                    expect_same_bits(L[j], j >= done ? 0.125f : first ? l : 0.125f + l, what, j);
                    expect_same_bits(R[j], j >= done ? -0.25f : first ? r : -0.25f + r, what, j);
                }
                // Refills the outputs so the next kind starts from the same values.
                std::fill(L.begin(), L.end(), 0.125f);
                std::fill(R.begin(), R.end(), -0.25f);
            };
            for (const auto& c : glides) {
                const GlidingRead glide(c.write, c.delay, mask, c.speed);
                check("glide",
                      tap_glide_wide(m, rg, static_cast<unsigned>(mask), glide.fixed_at(0),
                                     glide.fixed_step(), len),
                      [&](int j, float& l, float& r) {
                          // The single-frame point for frame j: the two ring frames and the weight
                          // between them.
                          const GlidingRead::Point q = glide.at(j);
                          const float w = q.weight;
                          const float* a = rg + 2 * q.i0;
                          const float* b = rg + 2 * q.i1;
                          // Interpolates each channel as a + w * (b - a), then applies the tap
                          // gains at frame j.
                          gains(m, j, a[0] + w * (b[0] - a[0]), a[1] + w * (b[1] - a[1]), l, r);
                      });
            }
            // Frame 300 onward is far from both ring ends, so 61 frames read straight without
            // wrapping.
            const float* src = rg + 2 * 300;
            check("steady", tap_steady_wide(m, src, len), [&](int j, float& l, float& r) {
                gains(m, j, src[2 * j], src[2 * j + 1], l, r);
            });
            if (!steady) continue; // a crossfade has no gain ramp of its own
            const float* old_src = rg + 2 * 40;
            const float* new_src = rg + 2 * 700;
            check(
                "fade",
                tap_fade_wide(old_src, new_src, from, to, m.k, L.data(), R.data(), first, len),
                [&](int j, float& l, float& r) {
                    // The fade fraction starts at k / ControlBlock and rises by 1 / ControlBlock
                    // each frame.
                    const float f = (m.k + static_cast<float>(j)) * (1.0f / ControlBlock);
                    const float oL = old_src[2 * j], oR = old_src[2 * j + 1];
                    const float nL = new_src[2 * j], nR = new_src[2 * j + 1];
                    // The old source mixed with the from gains fades out as the new one with the
                    // to gains fades in.
                    l = (1.0f - f) * (from[0] * oL + from[2] * oR) + f * (to[0] * nL + to[2] * nR);
                    r = (1.0f - f) * (from[1] * oL + from[3] * oR) + f * (to[1] * nL + to[3] * nR);
                });
        }
    if (!ran) GTEST_SKIP() << "this processor has no AVX2";
}

// A delay line's eight-sample read must give the single-sample read's bits, across the ring's
// end both ways.
TEST(LineGlideWide, MatchesTheSingleSampleReadToTheBit) {
    const int size = 1 << 10, mask = size - 1;
    // A mono ring with one extra sample, which holds a copy of sample 0.
    std::vector<float> ring(size + 1);
    unsigned s = 3;
    for (float& x : ring) {
        s = s * 1664525u + 1013904223u;
        x = static_cast<float>(s >> 8) / 8388608.0f - 1.0f;
    }
    ring[size] = ring[0];
    const struct {
        int write;
        double delay, speed;
    } cases[] = {
        {1000, 990.3, 1.0 - 700.0 / 256.0}, {5, 3.7, 1.0 + 250.0 / 256.0}, {1023, 1000.9, -1.3}};
    for (const auto& c : cases) {
        const GlidingRead glide(c.write, c.delay, mask, c.speed);
        std::vector<float> out(61, 0.5f);
        const int done = line_glide_wide(ring.data(), static_cast<unsigned>(mask),
                                         glide.fixed_at(0), glide.fixed_step(), out.data(), 61);
        if (done == 0) GTEST_SKIP() << "this processor has no AVX2";
        // 61 rounded down to a multiple of eight.
        EXPECT_EQ(done, 56);
        for (int j = 0; j < 61; ++j) {
            // Samples the wide read did must equal the scalar read; the rest must keep 0.5.
            const float want = j < done ? glide.sample(ring.data(), j) : 0.5f;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(out[j]), std::bit_cast<std::uint32_t>(want))
                << c.delay << " sample " << j;
        }
    }
}
