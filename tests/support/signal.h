/*
 * Generates repeatable sine and noise test signals and measures output as an RMS level, as
 * decibels or by spotting subnormal samples.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace testing_support {

inline std::vector<float> sine(double freq, double rate, std::size_t n, double amp = 1.0) {
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<float>(amp * std::sin(2.0 * std::numbers::pi * freq * i / rate));
    return v;
}

inline double rms(const float* x, std::size_t n) {
    double s = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        s += static_cast<double>(x[i]) * x[i];
    return std::sqrt(s / n);
}

// Converts an amplitude ratio to decibels: a gain of 0.5 gives about -6.02.
inline double db(double gain) {
    return 20.0 * std::log10(gain);
}

inline bool is_denormal(float x) {
    return std::fpclassify(x) == FP_SUBNORMAL;
}

// Deterministic white noise in -1..1.
inline std::vector<float> noise(std::size_t n, unsigned seed = 1) {
    std::vector<float> v(n);
    for (auto& s : v) {
        // An unsigned step that wraps on overflow, so one seed always gives the same sequence;
        // dividing by 2^31 and subtracting 1 maps 0 to -1.
        seed = seed * 1664525u + 1013904223u;
        s = static_cast<float>(static_cast<double>(seed) / 2147483648.0 - 1.0);
    }
    return v;
}

} // namespace testing_support
