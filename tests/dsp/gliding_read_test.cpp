#include "dsp/gliding_read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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

// The lanes (four reads at a time) must give the scalar read's very points, forward and
// backward, across the ring's ends and with steps whose fraction carries into the index: a
// block's samples go one way or the other depending on where the host cuts its blocks.
TEST(GlidingRead, TheLanesGiveTheScalarPointsBitForBit) {
    struct Case {
        int bits, write;
        double delay, speed;
        int first; // the lanes' first sample
    } cases[] = {{18, 200000, 176399.3, 1.0 - 700.0 / 256.0, 0},
                 {18, 17, 30000.1, 1.0 + 250.0 / 256.0, 0},
                 {18, (1 << 18) - 4, 256.7, 1.0 - 1.0 / 3.0, 3},
                 {18, 5, 2.25, -2.0, 0},
                 {18, 100, 99.9, 0.9, 1},
                 {12, 0, 4000.5, 1.0 - 700.0 / 256.0, 4},
                 {12, 3, 8.1, -1.7, 0},
                 {12, 4095, 4095.99, 0.999999, 0}};
    for (const Case& c : cases) {
        const int mask = (1 << c.bits) - 1;
        const GlidingRead read(c.write, c.delay, mask, c.speed);
        GlidingRead::Lanes lanes = read.lanes(c.first);
        for (int j = c.first; j + 4 <= 256; j += 4, lanes.next()) {
            const UInt4 i = lanes.indices();
            const Float4 w = lanes.weight();
            for (int k = 0; k < 4; ++k) {
                const GlidingRead::Point p = read.at(j + k);
                EXPECT_EQ(static_cast<int>(i[k]), p.i0) << c.delay << ", sample " << j + k;
                EXPECT_EQ(w[k], p.weight) << c.delay << ", sample " << j + k;
            }
        }
    }
}

// The position is rounded to 32.32 fixed point as llround rounds it (the renders were made
// so), also where the fraction lies exactly between two steps and for backward speeds.
TEST(GlidingRead, RoundsItsPositionAndSpeedAsLlroundDoes) {
    const int mask = (1 << 18) - 1;
    const double Step = 1.0 / 4294967296.0;
    struct Case {
        int write;
        double delay, speed;
    } cases[] = {{1000, 10.0 + 0.5 * Step, 1.0 - 1.5 * Step},
                 {1000, 10.0 + 1.5 * Step, -1.0 + 2.5 * Step},
                 {0, 100000.0 - 0.5 * Step, -0.5 * Step},
                 {7, 0.123456789, 0.987654321},
                 {mask, 176399.99999, -1.7}};
    for (const Case& c : cases) {
        const GlidingRead read(c.write, c.delay, mask, c.speed);
        double start = c.write + (mask + 1) - c.delay;
        if (start >= mask + 1) start -= mask + 1;
        const long long pos = std::llround(start * 4294967296.0);
        const long long step = std::llround(c.speed * 4294967296.0);
        for (int j = 0; j < 3; ++j) {
            const long long p = pos + step * j;
            const GlidingRead::Point q = read.at(j);
            EXPECT_EQ(q.i0, static_cast<int>(p >> 32) & mask) << c.delay << ", sample " << j;
            EXPECT_EQ(q.weight, static_cast<float>(static_cast<std::uint32_t>(p) * Step))
                << c.delay << ", sample " << j;
        }
    }
}
