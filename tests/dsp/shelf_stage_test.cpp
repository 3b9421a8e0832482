/*
 * Checks a high-shelf stage's frequency response, bypass, cutoff limit, decay to silence and
 * parameter registration. Each fixture initialises the stage on its own plug-in. configure() sets
 * cutoff and level, runs one control update, and clears the filter state, so each case starts from
 * silence. run() feeds whole control blocks, with a shorter last block when the length is not a
 * multiple. gain_at() takes a half-second sine and measures the output to input RMS ratio over its
 * second half, once the filter has settled.
 */
#include "dsp/control_block.h"
#include "dsp/shelf_stage.h"
#include "support/signal.h"
#include "support/test_params.h"

#include <gtest/gtest.h>

#include <complex>
#include <numbers>

using namespace testing_support;

namespace {

constexpr int Block = ControlBlock;

struct ShelfFixture : ::testing::Test {
    zevu::PluginInternal plugin;
    ShelfStage shelf;
    float rate = 44100.0f;

    void SetUp() override {
        shelf.initialise(plugin, 0);
        shelf.set_sample_rate(rate);
    }
    void configure(double cutoff, double level) {
        shelf.use_cutoff()->change_value(cutoff);
        shelf.use_level()->change_value(level);
        // New settings reach the filter through control_update, and clear() then empties its
        // memory, so no case hears the one before.
        shelf.control_update(Block);
        shelf.clear();
    }
    std::vector<float> run(std::vector<float> buf) {
        for (std::size_t p = 0; p < buf.size(); p += Block)
            shelf.process(buf.data() + p,
                          static_cast<int>(std::min<std::size_t>(Block, buf.size() - p)));
        return buf;
    }
    double gain_at(double freq) {
        const auto in = sine(freq, rate, 22050);
        const auto out = run(in);
        return rms(out.data() + 11025, 11025) / rms(in.data() + 11025, 11025);
    }
};

struct ShelfCase {
    double cutoff, level, freq;
};

TEST_F(ShelfFixture, CutsHighFrequenciesLikeItsPrototype) {
    const ShelfCase cases[] = {{4000, 0.25, 100},  {4000, 0.25, 4000}, {4000, 0.25, 16000},
                               {1000, 0.5, 1000},  {1000, 0.0, 1000},  {1000, 0.0, 250},
                               {8000, 0.1, 20000}, {200, 0.8, 5000}};
    for (const auto& c : cases) {
        configure(c.cutoff, c.level);
        // The prototype at the bilinear transform's warped frequency.
        const std::complex<double> s(0.0, std::tan(std::numbers::pi * c.freq / rate) /
                                              std::tan(std::numbers::pi * c.cutoff / rate));
        // The prototype is (1 + level·s)/(1 + s), with s normalised to the cutoff. At the cutoff s
        // is j, so with level 0.5 the gain is |1+0.5j|/|1+j| ≈ 0.79, about -2 dB.
        const double expected = std::abs((1.0 + c.level * s) / (1.0 + s));
        EXPECT_NEAR(db(gain_at(c.freq)), db(expected), 0.1)
            << c.cutoff << " Hz, level " << c.level << ", at " << c.freq << " Hz";
    }
}

TEST_F(ShelfFixture, LevelFromNinetyNinePercentUpIsBypassed) {
    const auto in = noise(2000);
    for (double level : {0.99, 0.995, 1.0}) {
        configure(4000, level);
        EXPECT_TRUE(shelf.is_bypassed()) << level;
        EXPECT_EQ(run(in), in) << level;
    }
    // A level of 0.98 is just under the bypass range, so the stage must change the sound.
    configure(4000, 0.98);
    EXPECT_NE(run(in), in);
}

TEST_F(ShelfFixture, CutoffIsLimitedBelowNyquist) {
    shelf.set_sample_rate(32000.0f);
    configure(20000, 0.5);
    // 15680 Hz is 0.49 of 32000 Hz. At 48000 Hz the requested 20000 Hz is below 0.49 of the rate
    // (23520 Hz) and comes back unchanged. Only the rate changes here, so set_sample_rate alone
    // recomputes the effective cutoff.
    EXPECT_FLOAT_EQ(shelf.effective_cutoff(), 15680.0f);
    shelf.set_sample_rate(48000.0f);
    EXPECT_FLOAT_EQ(shelf.effective_cutoff(), 20000.0f);
}

TEST_F(ShelfFixture, SilenceNeverTurnsDenormal) {
    configure(300, 0.0);
    run(noise(4096));
    // Noise first fills the filter state. Two seconds of zeros then let it decay, and no sample of
    // the decay may be denormal.
    const auto out = run(std::vector<float>(44100 * 2, 0.0f));
    for (float s : out)
        ASSERT_FALSE(is_denormal(s));
    // By the second second the decay must be under 1e-15.
    for (std::size_t i = 44100; i < out.size(); ++i)
        ASSERT_LT(std::fabs(out[i]), 1e-15f) << i;
}

TEST_F(ShelfFixture, RegistersCutoffThenLevel) {
    ASSERT_EQ(plugin.param_count(), 2);
    EXPECT_EQ(name_of(*plugin.param_at(0)), "D1 HS cutoff");
    EXPECT_EQ(name_of(*plugin.param_at(1)), "D1 HS level");
    EXPECT_EQ(plugin.param_at(1)->get_automation_level(), 10);
    configure(1000, 0.2);
    // reset_to_defaults undoes the configured values: the stage is bypassed again at 4000 Hz.
    shelf.reset_to_defaults();
    EXPECT_TRUE(shelf.is_bypassed());
    EXPECT_FLOAT_EQ(shelf.effective_cutoff(), 4000.0f);
}

} // namespace
