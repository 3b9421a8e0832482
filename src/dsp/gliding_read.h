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

    // The same for output samples four at a time, from sample j on: a cursor that steps by
    // four. The positions stay in 64-bit vector lanes and move by vector adds (a 32-bit build
    // has no 64-bit registers, and lanes built from register pairs would go through memory at
    // every step); the indices are their upper halves, the fractions their lower ones. Same
    // values as at().
    class Lanes {
    public:
        Lanes(const GlidingRead& g, int j)
            : step4_{4 * g.step_, 4 * g.step_}, mask_{static_cast<unsigned>(g.mask_),
                                                      static_cast<unsigned>(g.mask_),
                                                      static_cast<unsigned>(g.mask_),
                                                      static_cast<unsigned>(g.mask_)} {
            const std::int64_t p = g.pos_ + g.step_ * j, s = g.step_;
            a_ = Int64x2{p, p + s};
            b_ = Int64x2{p + 2 * s, p + 3 * s};
        }
        // The earlier ring samples of the four lanes; unsigned, so that they index as they are.
        UInt4 indices() const {
            return (UInt4)__builtin_shufflevector((Int4)a_, (Int4)b_, 1, 3, 5, 7) & mask_;
        }
        // The later sample's weight in each lane. The fraction is unsigned: its two 16-bit
        // halves convert exactly, and their sum is rounded once, as the scalar conversion
        // rounds it.
        Float4 weight() const {
            const UInt4 frac = (UInt4)__builtin_shufflevector((Int4)a_, (Int4)b_, 0, 2, 4, 6);
            const Float4 low = __builtin_convertvector((Int4)(frac & 0xffff), Float4);
            const Float4 high = __builtin_convertvector((Int4)(frac >> 16), Float4);
            return (low + high * 65536.0f) * static_cast<float>(1.0 / FixedOne);
        }
        void next() {
            a_ += step4_;
            b_ += step4_;
        }

    private:
        using Int64x2 = long long __attribute__((vector_size(16)));
        Int64x2 a_, b_, step4_;
        UInt4 mask_;
    };
    Lanes lanes(int j) const { return Lanes(*this, j); }

    // The raw position of output sample j and the step, for wider lanes built elsewhere: the
    // index in the upper 32 bits, the fraction in the lower.
    std::int64_t fixed_at(int j) const { return pos_ + step_ * j; }
    std::int64_t fixed_step() const { return step_; }
    static constexpr double FixedOne = 4294967296.0;

    // Output sample j, linearly interpolated, from a ring of single samples.
    float sample(const float* ring, int j) const {
        const Point q = at(j);
        return ring[q.i0] + q.weight * (ring[q.i1] - ring[q.i0]);
    }

private:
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
