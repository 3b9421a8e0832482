#include "dsp/glide_wide.h"
#include "dsp/gliding_read.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace {

// One frame of a gliding tap's mix as the single-frame path computes it.
void mix_frame(const GlidingRead& glide, const float* ring, const TapGlideMix& m, int j, float& l,
               float& r) {
    const GlidingRead::Point q = glide.at(j);
    const float w = q.weight;
    const float inL = ring[2 * q.i0] + w * (ring[2 * q.i1] - ring[2 * q.i0]);
    const float inR = ring[2 * q.i0 + 1] + w * (ring[2 * q.i1 + 1] - ring[2 * q.i0 + 1]);
    const float t = m.k + static_cast<float>(j);
    auto g = [&](int c) { return m.steady ? m.gain[c] : m.gain[c] + m.increment[c] * t; };
    l = g(0) * inL + g(2) * inR;
    r = g(1) * inL + g(3) * inR;
}

} // namespace

// The eight-frame mix must give the single-frame path's bits for every frame it does: reading
// forward and backward across the ring's end, with steady and ramping gains, writing and adding.
TEST(TapGlideWide, MatchesTheSingleFrameMixToTheBit) {
    const int size = 1 << 10, mask = size - 1;
    std::vector<float> ring(2 * size + 2);
    unsigned s = 7;
    for (float& x : ring) {
        s = s * 1664525u + 1013904223u;
        x = static_cast<float>(s >> 8) / 8388608.0f - 1.0f;
    }
    ring[2 * size] = ring[0];
    ring[2 * size + 1] = ring[1];
    struct Case {
        int write;
        double delay, speed;
    } cases[] = {{1000, 990.3, 1.0 - 700.0 / 256.0},
                 {5, 3.7, 1.0 + 250.0 / 256.0},
                 {512, 200.25, 0.999},
                 {1023, 1000.9, -1.3}};
    bool ran = false;
    for (const Case& c : cases)
        for (const bool first : {true, false})
            for (const bool steady : {true, false}) {
                const GlidingRead glide(c.write, c.delay, mask, c.speed);
                const int len = 61;
                std::vector<float> L(len, 0.125f), R(len, -0.25f);
                const TapGlideMix m{ring.data(),
                                    static_cast<unsigned>(mask),
                                    glide.fixed_at(0),
                                    glide.fixed_step(),
                                    {0.9f, 0.1f, 0.3f, 0.7f},
                                    {-1e-3f, 2e-3f, 5e-4f, -7e-4f},
                                    17.0f,
                                    L.data(),
                                    R.data(),
                                    first,
                                    steady};
                const int done = tap_glide_wide(m, len);
                if (done == 0) continue; // no wide unit here
                ran = true;
                EXPECT_EQ(done, len / 8 * 8);
                for (int j = 0; j < len; ++j) {
                    float l = 0.0f, r = 0.0f;
                    mix_frame(glide, ring.data(), m, j, l, r);
                    const float want_l = j >= done ? 0.125f : first ? l : 0.125f + l;
                    const float want_r = j >= done ? -0.25f : first ? r : -0.25f + r;
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(L[j]),
                              std::bit_cast<std::uint32_t>(want_l))
                        << c.delay << " frame " << j << (first ? " first" : "")
                        << (steady ? " steady" : "");
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(R[j]),
                              std::bit_cast<std::uint32_t>(want_r))
                        << c.delay << " frame " << j;
                }
            }
    if (!ran) GTEST_SKIP() << "this processor has no AVX2";
}

// A delay line's eight-sample read must give the single-sample read's bits, across the ring's
// end both ways.
TEST(LineGlideWide, MatchesTheSingleSampleReadToTheBit) {
    const int size = 1 << 10, mask = size - 1;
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
        EXPECT_EQ(done, 56);
        for (int j = 0; j < 61; ++j) {
            const float want = j < done ? glide.sample(ring.data(), j) : 0.5f;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(out[j]), std::bit_cast<std::uint32_t>(want))
                << c.delay << " sample " << j;
        }
    }
}
