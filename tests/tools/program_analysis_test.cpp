#include "program_report/program_analysis.h"
#include "support/signal.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using programs::Stereo;
constexpr double Rate = 44100.0;

Stereo silence(std::size_t n) {
    return {std::vector<float>(n, 0.0f), std::vector<float>(n, 0.0f)};
}

// A mono source and an output holding it untouched plus one delayed, panned copy: the echo
// comes out at its delay with its balance, and the wet part is that copy.
TEST(ProgramAnalysis, ADelayedPannedCopyIsOneEchoWithItsTimeAndSide) {
    struct Case {
        double delay; // seconds
        float gain_l, gain_r;
        double balance; // energy balance of the gains
    };
    const Case cases[] = {{0.25, 0.5f, 0.0f, -1.0},
                          {0.375, 0.0f, 0.3f, 1.0},
                          {0.1, 0.4f, 0.4f, 0.0},
                          {0.5, 0.1f, 0.3f, 0.8}};
    for (const bool click : {true, false}) {
        const std::size_t n = 32768;
        const auto noise = testing_support::noise(n / 2, 7);
        Stereo source = silence(n);
        if (click)
            source.left[0] = source.right[0] = 0.5f;
        else
            for (std::size_t i = 0; i < noise.size(); ++i)
                source.left[i] = source.right[i] = 0.5f * noise[i];
        for (const Case& c : cases) {
            Stereo out = source;
            const auto lag = static_cast<std::size_t>(std::lround(c.delay * Rate / 4.0));
            for (std::size_t i = 0; i + lag < n; ++i) {
                out.left[i + lag] += c.gain_l * source.left[i];
                out.right[i + lag] += c.gain_r * source.right[i];
            }
            const auto echoes =
                programs::find_echoes(programs::impulse_response(out, source), Rate, 4);
            ASSERT_EQ(echoes.size(), 1u) << c.delay << (click ? " click" : " noise");
            EXPECT_NEAR(echoes[0].seconds, static_cast<double>(lag) / Rate, 1e-4);
            EXPECT_NEAR(echoes[0].balance, c.balance, 0.05);
            // The direct sound is the strongest peak; the echo sits at its gain.
            const double gain_db =
                10.0 * std::log10(0.5 * (c.gain_l * c.gain_l + c.gain_r * c.gain_r));
            EXPECT_NEAR(echoes[0].level_db, gain_db, 1.5) << c.delay;
            const Stereo wet = programs::wet_part(out, source);
            // Only the copy remains (its overlap with the source at zero lag aside).
            EXPECT_NEAR(programs::rms(wet) / programs::rms(source),
                        std::sqrt(0.5 * (c.gain_l * c.gain_l + c.gain_r * c.gain_r)), 0.05);
        }
    }
}

// The wet part of a plain gain change, even one that crosses the channels of a wide source,
// is nothing.
TEST(ProgramAnalysis, AScaledOrCrossedCopyOfTheSourceHasNoWetPart) {
    const auto a = testing_support::noise(20000, 3), b = testing_support::noise(20000, 4);
    const Stereo wide{a, b};
    Stereo out = silence(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        out.left[i] = 0.7f * a[i] + 0.7f * b[i];
        out.right[i] = 0.2f * b[i];
    }
    EXPECT_LT(programs::rms(programs::wet_part(out, wide)), 1e-4 * programs::rms(out));
    const Stereo mono{a, a};
    Stereo half = mono;
    for (auto& s : half.left)
        s *= 0.5f;
    EXPECT_LT(programs::rms(programs::wet_part(half, mono)), 1e-4 * programs::rms(half));
}

TEST(ProgramAnalysis, LowPassedNoiseHasALowerCentroidThanWhiteNoise) {
    const auto white = testing_support::noise(1 << 16, 5);
    // White noise spreads evenly up to half the rate: its centroid is a quarter of the rate.
    EXPECT_NEAR(programs::spectral_centroid({white, white}, Rate), Rate / 4.0, 300.0);
    // A one-pole low-pass at about 500 Hz.
    std::vector<float> dark(white.size());
    const double a = std::exp(-2.0 * 3.14159265358979 * 500.0 / Rate);
    double y = 0.0;
    for (std::size_t i = 0; i < white.size(); ++i)
        dark[i] = static_cast<float>(y = (1.0 - a) * white[i] + a * y);
    const double centroid = programs::spectral_centroid({dark, dark}, Rate);
    EXPECT_GT(centroid, 500.0);
    EXPECT_LT(centroid, 4000.0);
    EXPECT_EQ(programs::spectral_centroid(silence(1024), Rate), 0.0);
}

TEST(ProgramAnalysis, WidthIsZeroForCentredMonoHalfForUncorrelatedOneForOppositePhase) {
    const auto a = testing_support::noise(1 << 15, 8), b = testing_support::noise(1 << 15, 9);
    std::vector<float> minus(a);
    for (auto& s : minus)
        s = -s;
    struct Case {
        Stereo s;
        double width;
    };
    const Case cases[] = {{{a, a}, 0.0},
                          {{a, b}, 0.5},
                          {{a, std::vector<float>(a.size(), 0.0f)}, 0.5},
                          {{a, minus}, 1.0},
                          {silence(100), 0.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(programs::stereo_width(c.s), c.width, 0.02);
}

// Echoes 6 dB down every 0.25 s: after the last one above -60 dB (the tenth, 2.25 s in) has
// passed, all that is still to come is 60 dB down; a render that stops earlier is extrapolated
// from the decline; a held loop does not decay.
TEST(ProgramAnalysis, DecayTimeIsMeasuredOrExtrapolatedAndAbsentForAHeldLoop) {
    const std::size_t period = static_cast<std::size_t>(0.25 * Rate);
    auto echoes = [&](std::size_t n, float ratio) {
        Stereo s = silence(n);
        float g = 1.0f;
        for (std::size_t at = 0; at < n; at += period, g *= ratio)
            for (std::size_t k = 0; k < 200 && at + k < n; ++k)
                s.left[at + k] = s.right[at + k] = g * std::sin(0.3f * static_cast<float>(k));
        return s;
    };
    bool extrapolated = true;
    const double gap = 0.3;
    const double full = programs::decay_time(echoes(4 * 44100, 0.5f), Rate, 0.0, extrapolated, gap);
    EXPECT_FALSE(extrapolated);
    EXPECT_NEAR(full, 2.26, 0.03);
    const double cut = programs::decay_time(echoes(44100, 0.5f), Rate, 0.0, extrapolated, gap);
    EXPECT_TRUE(extrapolated);
    EXPECT_NEAR(cut, 2.4, 0.4);
    EXPECT_LT(programs::decay_time(echoes(44100, 1.0f), Rate, 0.0, extrapolated, gap), 0.0);
}

} // namespace
