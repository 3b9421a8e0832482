#include "dsp/round_half_away.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

// The control-rate code rounds delays with it instead of std::lround: wherever the two disagree
// a delay would be a sample off the one the reference renders were made with.
TEST(RoundHalfAway, MatchesLroundOnHalvesNearHalvesAndTheEdgesOfTheRange) {
    const double below_half = std::nextafter(0.5, 0.0), above_half = std::nextafter(0.5, 1.0);
    const double values[] = {0.0,           -0.0,
                             0.5,           -0.5,
                             1.5,           -1.5,
                             2.5,           -2.5,
                             below_half,    -below_half,
                             above_half,    -above_half,
                             176399.5,      std::nextafter(176399.5, 0.0),
                             1073741823.5,  std::nextafter(1073741823.5, 0.0),
                             2147483646.5,  2147483647.25,
                             -2147483647.5, std::numeric_limits<double>::denorm_min(),
                             1e-300};
    for (double x : values)
        EXPECT_EQ(round_half_away(x), std::lround(x)) << x;
}

// Delays in samples at audio rates: every step of 1/64 sample, and values with long fractions.
TEST(RoundHalfAway, MatchesLroundAcrossDelayLengths) {
    for (int i = -64 * 1000; i <= 64 * 1000; ++i) {
        const double x = i / 64.0;
        ASSERT_EQ(round_half_away(x), std::lround(x)) << x;
    }
    std::uint32_t s = 1;
    for (int i = 0; i < 100000; ++i) {
        s = s * 1664525u + 1013904223u;
        const double x = (static_cast<double>(s) - 2147483648.0) * 0.000123456789;
        ASSERT_EQ(round_half_away(x), std::lround(x)) << x;
    }
}
