#pragma once

// A smooth function as 16 cubic Hermite segments between the integer nodes origin..origin+16,
// each stored as four float coefficients of the absolute position, so evaluation needs no
// offset: f(u) ~ ((c3 u + c2) u + c1) u + c0 with the segment floor(u) - origin. Node slopes come
// from a central difference 2^-11 either side. The LFO sine and the distortion's saturator and
// folder are such tables.
class HermiteTable16 {
public:
    HermiteTable16(int origin, double (*f)(double));

    int origin() const { return origin_; }
    const float* segment(int k) const { return coeffs_[k]; }
    // The same coefficients by power: power(p)[k] is c_p of segment k, for lookups of eight
    // lanes at once from registers.
    const float* power(int p) const { return by_power_[p]; }

    // Segment k's polynomial at u, in the caller's precision.
    template <class F> F eval_segment(int k, F u) const {
        const float* c = coeffs_[k];
        return ((F(c[3]) * u + F(c[2])) * u + F(c[1])) * u + F(c[0]);
    }

private:
    int origin_;
    alignas(16) float coeffs_[16][4];
    alignas(32) float by_power_[4][16];
};
