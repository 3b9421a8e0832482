#pragma once

#include "dsp/float4.h"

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

    // The same for output samples j .. j + 3, in lanes: the positions are added as 64-bit
    // integers and the weights converted in halves, which gives the very same values.
    struct Points4 {
        Int4 i0, i1;
        Float4 weight;
    };
    Points4 at4(int j) const {
        using Int64x2 = long long __attribute__((vector_size(16)));
        const std::int64_t p = pos_ + step_ * j;
        const Int64x2 a = Int64x2{p, p + step_}, b = Int64x2{p + 2 * step_, p + 3 * step_};
        const Int4 mask = {mask_, mask_, mask_, mask_};
        const Int4 i0 = __builtin_shufflevector((Int4)a, (Int4)b, 1, 3, 5, 7) & mask;
        const Int4 frac = __builtin_shufflevector((Int4)a, (Int4)b, 0, 2, 4, 6);
        // The fraction is unsigned: its two 16-bit halves convert exactly, and their sum is
        // rounded once, as the scalar conversion rounds it.
        const Float4 low = __builtin_convertvector(frac & 0xffff, Float4);
        const Float4 high = __builtin_convertvector((Int4)((UInt4)frac >> 16), Float4);
        const Float4 w = (low + high * 65536.0f) * static_cast<float>(1.0 / FixedOne);
        return {i0, (i0 + 1) & mask, w};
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
