#include "dsp/lfo_sine_table.h"

#include <cmath>
#include <numbers>

const LfoSineTable& LfoSineTable::instance() {
    // A function-local static is built exactly once even when two instances start together.
    static const LfoSineTable table;
    return table;
}

LfoSineTable::LfoSineTable() {
    constexpr double pi8 = std::numbers::pi / 8.0;
    constexpr double eps = 1.0 / 2048.0;
    auto y = [&](int k) { return std::sin(pi8 * k); };
    auto s = [&](int k) {
        return (std::sin((k + eps) * pi8) - std::sin((k - eps) * pi8)) * 1024.0;
    };
    for (int k = 0; k < 16; ++k) {
        const double y0 = y(k), y1 = y(k + 1), s0 = s(k), s1 = s(k + 1);
        // Hermite cubic in the local t = p - k ...
        const double a0 = y0;
        const double a1 = s0;
        const double a2 = 3.0 * (y1 - y0) - 2.0 * s0 - s1;
        const double a3 = 2.0 * (y0 - y1) + s0 + s1;
        // ... re-expanded in the absolute phase p, so evaluation needs no subtraction.
        const double kk = k;
        coeffs_[k][3] = static_cast<float>(a3);
        coeffs_[k][2] = static_cast<float>(a2 - 3.0 * a3 * kk);
        coeffs_[k][1] = static_cast<float>(a1 - 2.0 * a2 * kk + 3.0 * a3 * kk * kk);
        coeffs_[k][0] = static_cast<float>(a0 - a1 * kk + a2 * kk * kk - a3 * kk * kk * kk);
    }
}
