#include "dsp/finite_guard.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

// Every kind of sample at every place of a buffer (in a four-lane group and in the tail): the
// non-finite ones, whatever their sign and payload, become silence and are reported; the
// finite ones, the largest and the smallest included, pass untouched to the bit.
TEST(FiniteGuard, ZeroesExactlyTheNonFiniteSamples) {
    using L = std::numeric_limits<float>;
    struct Case {
        float value;
        bool finite;
    } cases[] = {
        {L::max(), true},
        {-L::max(), true},
        {L::denorm_min(), true},
        {-0.0f, true},
        {std::bit_cast<float>(0x7f7fffffu), true},
        {L::infinity(), false},
        {-L::infinity(), false},
        {L::quiet_NaN(), false},
        {-L::quiet_NaN(), false},
        {std::bit_cast<float>(0x7f800001u), false}, // the smallest NaN payload
        {std::bit_cast<float>(0xffffffffu), false},
    };
    for (const Case& c : cases)
        for (const int n : {1, 7, 13})
            for (int at = 0; at < n; ++at) {
                std::vector<float> x(static_cast<std::size_t>(n), 0.25f);
                x[static_cast<std::size_t>(at)] = c.value;
                const std::vector<float> before = x;
                EXPECT_EQ(zero_nonfinite(x.data(), n), !c.finite) << c.value << " at " << at;
                for (int j = 0; j < n; ++j) {
                    const auto k = static_cast<std::size_t>(j);
                    const float want = j == at && !c.finite ? 0.0f : before[k];
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(x[k]),
                              std::bit_cast<std::uint32_t>(want))
                        << c.value << " at " << at << ", sample " << j;
                }
            }
}
