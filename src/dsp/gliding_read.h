#pragma once

#include <cmath>
#include <cstdint>

// A read position that moves through a ring at a constant speed while a delay changes: the
// sample index and a 32-bit fraction held in one 64-bit word, so that sample j of a piece is
// found by one multiply-add and the interpolation weight comes out exact (fraction x 2^-32).
class GlidingRead {
public:
    // Starts `delay` samples behind index `write` of a ring of mask + 1 samples (a power of two)
    // and moves `speed` samples per output sample.
    GlidingRead(int write, double delay, int mask, double speed) : mask_(mask) {
        const int size = mask + 1;
        double start = write + size - delay;
        if (start >= size) start -= size;
        pos_ = to_fixed(start);
        step_ = to_fixed(speed);
    }

    // The two ring samples around output sample j, and the weight of the later one.
    struct Point {
        int i0, i1;
        float weight;
    };
    Point at(int j) const {
        const std::int64_t p = pos_ + step_ * j;
        const int i0 = static_cast<int>(p >> 32) & mask_;
        return {i0, (i0 + 1) & mask_,
                static_cast<float>(static_cast<std::uint32_t>(p) * (1.0 / FixedOne))};
    }

    // Output sample j, linearly interpolated, from a ring of single samples.
    float sample(const float* ring, int j) const {
        const Point q = at(j);
        return ring[q.i0] + q.weight * (ring[q.i1] - ring[q.i0]);
    }

private:
    static constexpr double FixedOne = 4294967296.0;
    static std::int64_t to_fixed(double x) {
        return static_cast<std::int64_t>(std::llround(x * FixedOne));
    }

    std::int64_t pos_ = 0, step_ = 0;
    int mask_;
};
