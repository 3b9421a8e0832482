#pragma once

#include "dsp/float4.h"
#include "dsp/round_half_away.h"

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

    // The same for output samples j .. j + 3, then for each next four, in lanes. The positions
    // stay in 64-bit vector lanes and move by vector adds: a 32-bit build has no 64-bit
    // registers, and lanes built from register pairs go through memory at every step. The
    // weights are converted in halves, which gives the very same values as the scalar read.
    struct Points4 {
        Int4 i0, i1;
        Float4 weight;
    };
    class Lanes4 {
    public:
        Lanes4(const GlidingRead& read, int j)
            : mask_{read.mask_, read.mask_, read.mask_, read.mask_}, step4_{4 * read.step_,
                                                                            4 * read.step_} {
            const std::int64_t p = read.pos_ + read.step_ * j, s = read.step_;
            a_ = Int64x2{p, p + s};
            b_ = Int64x2{p + 2 * s, p + 3 * s};
        }
        // The four points of the lanes' samples, and the lanes moved on by four samples.
        Points4 take() {
            const Int4 i0 = __builtin_shufflevector((Int4)a_, (Int4)b_, 1, 3, 5, 7) & mask_;
            const Int4 frac = __builtin_shufflevector((Int4)a_, (Int4)b_, 0, 2, 4, 6);
            a_ += step4_;
            b_ += step4_;
            // The fraction is unsigned: its two 16-bit halves convert exactly, and their sum is
            // rounded once, as the scalar conversion rounds it.
            const Float4 low = __builtin_convertvector(frac & 0xffff, Float4);
            const Float4 high = __builtin_convertvector((Int4)((UInt4)frac >> 16), Float4);
            const Float4 w = (low + high * 65536.0f) * static_cast<float>(1.0 / FixedOne);
            return {i0, (i0 + 1) & mask_, w};
        }

    private:
        using Int64x2 = long long __attribute__((vector_size(16)));
        Int4 mask_;
        Int64x2 a_, b_, step4_;
    };

    // Output sample j, linearly interpolated, from a ring of single samples.
    float sample(const float* ring, int j) const {
        const Point q = at(j);
        return ring[q.i0] + q.weight * (ring[q.i1] - ring[q.i0]);
    }

private:
    static constexpr double FixedOne = 4294967296.0;
    // llround(x * 2^32) for |x| < 2^31, from the whole part and the fraction's two 16-bit
    // halves: every step is exact, and a 32-bit build has no 64-bit conversion but the C
    // runtime's.
    static std::int64_t to_fixed(double x) {
        const double a = std::fabs(x);
        const int whole = static_cast<int>(a);
        const double high = (a - whole) * 65536.0;
        const int high_bits = static_cast<int>(high);
        const std::int64_t v = (static_cast<std::int64_t>(whole) << 32) +
                               (static_cast<std::int64_t>(high_bits) << 16) +
                               round_half_away((high - high_bits) * 65536.0);
        return x < 0.0 ? -v : v;
    }

    std::int64_t pos_ = 0, step_ = 0;
    int mask_;
};
