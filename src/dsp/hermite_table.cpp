/*
 * Samples f at each integer node and, by central difference, its slope there, fits one cubic per
 * unit segment, and stores it both by segment and by power.
 */
#include "dsp/hermite_table.h"

HermiteTable16::HermiteTable16(int origin, double (*f)(double)) : origin_(origin) {
    constexpr double eps = 1.0 / 2048.0;
    // The two samples lie 2^-10 apart, so multiplying by 1024 divides by that spacing.
    auto slope = [&](double u) { return (f(u + eps) - f(u - eps)) * 1024.0; };
    for (int k = 0; k < 16; ++k) {
        const double u0 = origin + k;
        const double y0 = f(u0), y1 = f(u0 + 1.0), s0 = slope(u0), s1 = slope(u0 + 1.0);
        // Hermite cubic in the local t = u - u0 ...
        const double a0 = y0;
        const double a1 = s0;
        const double a2 = 3.0 * (y1 - y0) - 2.0 * s0 - s1;
        const double a3 = 2.0 * (y0 - y1) + s0 + s1;
        // ... re-expanded in the absolute u.
        coeffs_[k][3] = static_cast<float>(a3);
        coeffs_[k][2] = static_cast<float>(a2 - 3.0 * a3 * u0);
        coeffs_[k][1] = static_cast<float>(a1 - 2.0 * a2 * u0 + 3.0 * a3 * u0 * u0);
        coeffs_[k][0] = static_cast<float>(a0 - a1 * u0 + a2 * u0 * u0 - a3 * u0 * u0 * u0);
        for (int p = 0; p < 4; ++p)
            by_power_[p][k] = coeffs_[k][p];
    }
}
