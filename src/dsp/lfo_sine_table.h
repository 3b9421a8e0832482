#pragma once

// The LFO sine as 16 cubic Hermite segments over the phase 0..16, one per unit, with float
// coefficients of the absolute phase. Built once for the whole library, on first use.
class LfoSineTable {
public:
    static const LfoSineTable& instance();

    // S(p) for 0 <= p < 16 (the segment is floor(p) mod 16).
    double eval(double p) const {
        const int k = static_cast<int>(p) & 15;
        const float* c = coeffs_[k];
        return ((c[3] * p + c[2]) * p + c[1]) * p + c[0];
    }

private:
    LfoSineTable();
    float coeffs_[16][4];
};
