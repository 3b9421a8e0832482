#include "dsp/lfo_oscillator.h"
#include "dsp/lfo_sine_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

namespace {

struct WaveCase {
    int waveform;
    double phase;
    double value;
};

TEST(LfoWaveforms, ValuesAtTellingPhases) {
    const WaveCase cases[] = {
        {LfoOscillator::Sine, 0.0, 0.0},
        {LfoOscillator::Sine, 4.0, 1.0},
        {LfoOscillator::Sine, 8.0, 0.0},
        {LfoOscillator::Sine, 12.0, -1.0},
        {LfoOscillator::Triangle, 0.0, 1.0},
        {LfoOscillator::Triangle, 8.0, -1.0},
        {LfoOscillator::Triangle, 4.0, 0.0},
        {LfoOscillator::Square, 0.0, 1.0},
        {LfoOscillator::Square, 7.999, 1.0},
        {LfoOscillator::Square, 8.0, -1.0},
        {LfoOscillator::RampUp, 0.0, -1.0},
        {LfoOscillator::RampUp, 8.0, 0.0},
        {LfoOscillator::RampUp, 15.999, 0.999875},
        {LfoOscillator::RampDown, 0.0, 1.0},
        {LfoOscillator::RampDown, 12.0, -0.5},
        {LfoOscillator::CosUp, 0.0, -1.0},
        {LfoOscillator::CosUp, 8.0, 0.0},
        {LfoOscillator::CosUp, 15.999, 1.0},
        {LfoOscillator::CosDown, 0.0, 1.0},
        {LfoOscillator::CosDown, 8.0, 0.0},
        {LfoOscillator::CosDown, 15.999, -1.0},
        {LfoOscillator::Random, 5.0, 0.0},
        {10, 3.0, 0.0},
    };
    for (const auto& c : cases) {
        LfoOscillator osc;
        osc.set_waveform(c.waveform);
        osc.set_phase(c.phase);
        EXPECT_NEAR(osc.value(), c.value, 1e-4) << "waveform " << c.waveform << " at " << c.phase;
    }
}

double true_sine(double p) {
    return std::sin(2.0 * std::numbers::pi * p / 16.0);
}

// One cubic Hermite segment per sixteenth of the period keeps within (pi/8)^4 / 384 = 6.2e-5 of
// the sine; the float coefficients, taken at the absolute phase, add a few millionths more.
TEST(LfoSine, FollowsTheTrueSineWithinTheHermiteBound) {
    auto s = [](double p) { return LfoSineTable::eval(p); };
    double worst = 0.0;
    // Phases between the nodes as well as on them.
    for (int i = 0; i < 16 * 4096; ++i) {
        const double p = (i + 0.37) / 4096.0;
        worst = std::max(worst, std::fabs(s(p) - true_sine(p)));
    }
    EXPECT_LT(worst, 8e-5);
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(s(k), true_sine(k), 1e-5) << k;
    // The segments join without steps.
    for (int k = 1; k < 16; ++k)
        EXPECT_NEAR(s(k - 1e-9), s(k), 1e-4) << k;
}

// An LFO runs period after period: the end of one must lead into the start of the next with
// neither a step nor a kink, and so must every join between segments.
TEST(LfoSine, OnePeriodRunsIntoTheNextWithoutAStepOrAKink) {
    auto s = [](double p) { return LfoSineTable::eval(p); };
    EXPECT_NEAR(s(16.0 - 1e-9), s(0.0), 1e-5);
    const double h = 1e-4;
    auto slope_before = [&](double p) { return (s(p - h) - s(p - 2 * h)) / h; };
    auto slope_after = [&](double p) { return (s(p + h) - s(p)) / h; };
    // The true slope at a join is 2 pi / 16 times the cosine there, at most 0.39.
    EXPECT_NEAR(slope_before(16.0), slope_after(0.0), 1e-3);
    EXPECT_NEAR(slope_after(0.0), 2.0 * std::numbers::pi / 16.0, 1e-3);
    for (int k = 1; k < 16; ++k)
        EXPECT_NEAR(slope_before(k), slope_after(k), 1e-3) << k;
}

TEST(LfoOscillator, PhaseWrapsOncePerPeriod) {
    LfoOscillator osc;
    osc.set_sample_rate(44100.0f);
    osc.set_period(0.5);
    int wraps = 0;
    double last = osc.get_phase();
    for (int block = 0; block < 44100 * 10 / 256; ++block) {
        osc.advance(256);
        if (osc.get_phase() < last) ++wraps;
        last = osc.get_phase();
        ASSERT_GE(last, 0.0);
        ASSERT_LT(last, 16.0);
    }
    EXPECT_EQ(wraps, 19); // 9.98 s of blocks at two cycles a second
}

TEST(LfoOscillator, RandomHoldsItsValueForAWholePeriod) {
    LfoOscillator osc;
    osc.set_waveform(LfoOscillator::Random);
    osc.set_period(0.25);
    std::set<double> seen;
    int changes = 0;
    double last = osc.value();
    const int blocks = 44100 * 4 / 256; // four seconds: sixteen periods
    for (int b = 0; b < blocks; ++b) {
        osc.advance(256);
        if (osc.value() != last) ++changes;
        last = osc.value();
        seen.insert(last);
        ASSERT_GE(last, -1.0);
        ASSERT_LT(last, 1.0);
    }
    EXPECT_EQ(changes, 15);
    EXPECT_EQ(seen.size(), 16u);
}

TEST(LfoOscillator, NoisesChangeEveryControlBlockWhateverThePeriod) {
    for (int wf : {LfoOscillator::BrownNoise, LfoOscillator::RedNoise}) {
        for (double period : {0.01, 1.0, 30.0}) {
            LfoOscillator osc;
            osc.set_waveform(wf);
            osc.set_period(period);
            const double phase = osc.get_phase();
            double last = osc.value();
            for (int b = 0; b < 200; ++b) {
                osc.advance(256);
                ASSERT_NE(osc.value(), last) << wf << " period " << period << " block " << b;
                last = osc.value();
                ASSERT_LE(std::fabs(last), 1.0);
            }
            EXPECT_EQ(osc.get_phase(), phase); // noises do not move the phase
        }
    }
}

// Mean absolute step between control blocks: smaller means smoother.
double roughness(int wf, double period) {
    LfoOscillator osc;
    osc.set_waveform(wf);
    osc.set_period(period);
    double sum = 0.0, last = 0.0;
    for (int b = 0; b < 4000; ++b) {
        osc.advance(256);
        sum += std::fabs(osc.value() - last);
        last = osc.value();
    }
    return sum / 4000;
}

TEST(LfoOscillator, NoisesAreSmootherForLongerPeriodsAndRedSmootherThanBrown) {
    EXPECT_LT(roughness(LfoOscillator::BrownNoise, 4.0), roughness(LfoOscillator::BrownNoise, 0.5));
    EXPECT_LT(roughness(LfoOscillator::RedNoise, 4.0), roughness(LfoOscillator::RedNoise, 0.5));
    EXPECT_LT(roughness(LfoOscillator::RedNoise, 1.0), roughness(LfoOscillator::BrownNoise, 1.0));
}

TEST(LfoOscillator, NoiseCutoffIsLimitedForVeryShortPeriods) {
    LfoOscillator a, b;
    a.set_period(0.001); // 1000 Hz asked, far above 0.4375 of the 172 Hz control rate
    b.set_period(0.0001);
    EXPECT_FLOAT_EQ(a.get_noise_coefficient(), b.get_noise_coefficient());
    LfoOscillator c;
    c.set_period(1.0);
    EXPECT_LT(c.get_noise_coefficient(), a.get_noise_coefficient());
    EXPECT_GT(c.get_noise_coefficient(), 0.0f);
}

TEST(LfoOscillator, RestartClearsPhaseAndNoiseButTheGeneratorRunsOn) {
    LfoOscillator a;
    a.set_waveform(LfoOscillator::Random);
    a.set_period(0.01);
    a.advance(256);
    a.advance(256); // the phase passes 16 once: one draw
    const double first = a.value();
    ASSERT_NE(first, 0.0);
    a.restart();
    EXPECT_EQ(a.get_phase(), 0.0);
    EXPECT_EQ(a.value(), 0.0);
    a.advance(256);
    a.advance(256);
    EXPECT_NE(a.value(), first); // a fresh draw, not a replay
}

} // namespace
