/*
 * Checks make_demo_phrase at four sample rates from 8 kHz to 96 kHz. It requires two channels of
 * four seconds each and a peak between 0.5 and 0.8. Both channels must sound over the first three
 * seconds and hold exact zeros from 3.1 s on. Some 50 ms windows must lean clearly to each side,
 * the level must swing by more than ten times between windows, and a repeat call must give the
 * same samples.
 */
#include "render/demo_phrase.h"

#include "support/signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TEST(DemoPhrase, IsAStereoPhraseFollowedBySilence) {
    const double rates[] = {8000.0, 44100.0, 48000.0, 96000.0};
    for (double rate : rates) {
        const auto phrase = offline::make_demo_phrase(rate);
        ASSERT_EQ(phrase.size(), 2u) << rate;
        // Four seconds rounded to whole frames: 32000 at 8 kHz, 176400 at 44.1 kHz.
        const auto frames = static_cast<std::size_t>(std::llround(4.0 * rate));
        ASSERT_EQ(phrase[0].size(), frames) << rate;
        ASSERT_EQ(phrase[1].size(), frames) << rate;

        float peak = 0.0f;
        for (const auto& ch : phrase)
            for (float s : ch)
                peak = std::max(peak, std::abs(s));
        EXPECT_LT(peak, 0.8f) << rate;
        EXPECT_GT(peak, 0.5f) << rate;

        // Sound in both channels during the phrase, digital silence in the last 0.9 s.
        const auto sounding = static_cast<std::size_t>(3.0 * rate);
        // The tenth of a second between 3.0 and 3.1 s is checked neither way, so the phrase may
        // ring out there; at 8 kHz the checks cover frames below 24000 and from 24800 on.
        const auto silent_from = static_cast<std::size_t>(3.1 * rate);
        for (const auto& ch : phrase) {
            EXPECT_GT(testing_support::rms(ch.data(), sounding), 0.02) << rate;
            EXPECT_TRUE(std::all_of(ch.begin() + silent_from, ch.end(), [](float s) {
                return s == 0.0f;
            })) << rate;
        }

        // Panned: some moments lean clearly left, others clearly right.
        const auto window = static_cast<std::size_t>(0.05 * rate);
        bool leans_left = false, leans_right = false;
        for (std::size_t at = 0; at + window <= sounding; at += window) {
            const double l = testing_support::rms(phrase[0].data() + at, window);
            const double r = testing_support::rms(phrase[1].data() + at, window);
            // A window counts only when one side is over twice the other and above 0.01 RMS, so
            // near-silent windows cannot pass on their ratio alone.
            leans_left |= l > 2.0 * r && l > 0.01;
            leans_right |= r > 2.0 * l && r > 0.01;
        }
        EXPECT_TRUE(leans_left) << rate;
        EXPECT_TRUE(leans_right) << rate;

        // Rhythmic: quiet and loud stretches alternate instead of a steady drone.
        double loudest = 0.0, quietest = 1.0;
        for (std::size_t at = 0; at + window <= sounding; at += window) {
            const double m = testing_support::rms(phrase[0].data() + at, window) +
                             testing_support::rms(phrase[1].data() + at, window);
            loudest = std::max(loudest, m);
            quietest = std::min(quietest, m);
        }
        EXPECT_GT(loudest, 10.0 * quietest) << rate;

        EXPECT_EQ(offline::make_demo_phrase(rate), phrase) << "same samples on every call";
    }
}

} // namespace
