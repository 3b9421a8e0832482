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

    // The same for output samples four at a time, from sample j on: a cursor that steps by
    // four. The indices come from the 64-bit position in general registers, where a ring
    // address takes them as they are; the fractions, the position's low 32 bits, step in
    // vector lanes on their own, since no carry from above reaches them. Same values as at().
    class Lanes {
    public:
        Lanes(const GlidingRead& g, int j)
            : pos_(g.pos_ + g.step_ * j), step_(g.step_), mask_(static_cast<unsigned>(g.mask_)) {
            const auto lo = static_cast<std::uint32_t>(pos_);
            const auto s = static_cast<std::uint32_t>(step_);
            frac_ = UInt4{lo, lo + s, lo + 2 * s, lo + 3 * s};
            frac_step_ = UInt4{} + 4 * s;
        }
        // The earlier ring sample of lane k (0..3); unsigned, so that it indexes as it is.
        unsigned index(int k) const {
            return static_cast<unsigned>((pos_ + step_ * k) >> 32) & mask_;
        }
        // The later sample's weight in each lane. The fraction is unsigned: its two 16-bit
        // halves convert exactly, and their sum is rounded once, as the scalar conversion
        // rounds it.
        Float4 weight() const {
            const Float4 low = __builtin_convertvector((Int4)(frac_ & 0xffff), Float4);
            const Float4 high = __builtin_convertvector((Int4)(frac_ >> 16), Float4);
            return (low + high * 65536.0f) * static_cast<float>(1.0 / FixedOne);
        }
        void next() {
            pos_ += 4 * step_;
            frac_ += frac_step_;
        }

    private:
        std::int64_t pos_, step_;
        UInt4 frac_, frac_step_;
        unsigned mask_;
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
    static std::int64_t to_fixed(double x) {
        return static_cast<std::int64_t>(std::llround(x * FixedOne));
    }

    std::int64_t pos_ = 0, step_ = 0;
    int mask_;
};
