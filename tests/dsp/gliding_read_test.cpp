#include "dsp/gliding_read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// What a read at fractional ring position x gives, straight from the definition.
double reference_at(const std::vector<float>& ring, double x) {
    const int size = static_cast<int>(ring.size());
    const double f = std::floor(x);
    const int i0 = ((static_cast<int>(f) % size) + size) % size;
    const int i1 = (i0 + 1) % size;
    return ring[i0] + (x - f) * (ring[i1] - ring[i0]);
}

} // namespace

// A small ring holding its own indices: every read below lies on a quarter sample, so the
// interpolation is exact and any error in index, wrap or weight shows as a wrong value.
TEST(GlidingRead, ReadsBetweenTheRightSamplesAndWrapsBothWays) {
    std::vector<float> ring(16);
    for (int i = 0; i < 16; ++i)
        ring[i] = static_cast<float>(i);
    struct Case {
        int write;
        double delay, speed;
        const char* what;
    } cases[] = {
        {5, 2.25, 1.0, "plain, start before the write index"},
        {0, 3.5, 1.0, "forward across the ring's end"},
        {10, 4.75, 1.5, "faster than real time"},
        {3, 8.0, -1.0, "backwards across the ring's start"},
        {6, 0.5, -2.0, "backwards at the glide limit"},
        {7, 0.0, 0.25, "no delay: starts at the write index"},
        {15, 15.75, 0.75, "the longest delay the ring holds"},
    };
    for (const Case& c : cases) {
        const GlidingRead read(c.write, c.delay, 15, c.speed);
        const double start = c.write + 16 - c.delay;
        for (int j = 0; j < 40; ++j) {
            const double x = start + c.speed * j;
            EXPECT_EQ(read.sample(ring.data(), j), reference_at(ring, x)) << c.what << ", j " << j;
        }
    }
}

// A real ring and delays that are no binary fractions: the 32-bit fraction keeps every read of
// a control block within a hair of the exact position.
TEST(GlidingRead, StaysOnTheExactPositionAcrossABlockOfARealRing) {
    const int size = 1 << 18, mask = size - 1;
    std::vector<float> ring(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        ring[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(0.01 * i));
    struct Case {
        int write;
        double delay, speed;
    } cases[] = {{200000, 176399.3, 1.0 - 700.0 / 256.0},
                 {17, 30000.1, 1.0 + 250.0 / 256.0},
                 {size - 3, 256.7, 1.0 - 1.0 / 3.0},
                 {100, 99.9, 0.9}};
    for (const Case& c : cases) {
        const GlidingRead read(c.write, c.delay, mask, c.speed);
        for (int j = 0; j < 256; ++j) {
            const double x = c.write + size - c.delay + c.speed * j;
            EXPECT_NEAR(read.sample(ring.data(), j), reference_at(ring, x), 1e-6)
                << c.write << " " << c.delay << ", j " << j;
        }
    }
}

// The four-lane cursor must give at()'s indices and weights exactly, forward and backward,
// across the ring's ends and with steps whose fraction carries into the index.
TEST(GlidingRead, LanesMatchTheSingleReads) {
    const int mask = (1 << 12) - 1;
    struct Case {
        int write;
        double delay, speed;
    } cases[] = {{5, 2.25, 1.0},
                 {0, 4000.5, 1.0 - 700.0 / 256.0},
                 {4090, 3.3, 1.0 + 250.0 / 256.0},
                 {3, 8.1, -1.7},
                 {100, 99.9, 0.9},
                 {4095, 4095.99, 0.999999}};
    for (const Case& c : cases) {
        const GlidingRead read(c.write, c.delay, mask, c.speed);
        GlidingRead::Lanes lanes = read.lanes(4);
        for (int j = 4; j < 260; j += 4, lanes.next()) {
            const Float4 w = lanes.weight();
            for (int k = 0; k < 4; ++k) {
                const GlidingRead::Point p = read.at(j + k);
                EXPECT_EQ(lanes.index(k), p.i0) << c.delay << ", j " << j + k;
                EXPECT_EQ(w[k], p.weight) << c.delay << ", j " << j + k;
            }
        }
    }
}
