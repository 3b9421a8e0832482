/*
 * Checks the distortion stage against what a listener would hear: untouched quiet input at level
 * zero, loud input held to an RMS ceiling, shaped output at the input's level, the type's midpoint
 * summing both shapers, shapers close to tanh and sine, click-free level changes, and silence that
 * stays exactly zero. The fixture registers the stage's parameters into one plugin and sets the
 * rate. `configure` sets type and level, then clears, so each measurement starts fresh. `run`
 * interleaves one control update with each block-sized piece, the same order the delay line uses.
 * A final test compares the wide shaper path with the per-sample one bit for bit.
 */
#include "dsp/control_block.h"
#include "dsp/distortion_stage.h"
#include "support/signal.h"
#include "support/test_params.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

constexpr int Block = ControlBlock;

struct DistortionFixture : ::testing::Test {
    zevu::PluginInternal plugin;
    DistortionStage dist;

    void SetUp() override {
        // Index 1 is what makes the registered names start with "D2", as the registration test
        // below checks.
        dist.initialise(plugin, 1);
        dist.set_sample_rate(44100.0f);
    }
    // Sets type and level and starts from a cleared stage, so no crossfade follows.
    void configure(double type, double level) {
        dist.use_type()->change_value(type);
        dist.use_level()->use_main()->change_value(level);
        dist.clear();
    }
    // Runs control blocks as a delay line does: one control update, then the block's piece.
    std::vector<float> run(std::vector<float> buf) {
        for (std::size_t p = 0; p < buf.size(); p += Block) {
            // The control update comes before each piece, so a change made between pieces takes
            // effect in the next one; the last piece may be shorter than a block.
            dist.control_update(Block);
            dist.process(buf.data() + p,
                         static_cast<int>(std::min<std::size_t>(Block, buf.size() - p)));
        }
        return buf;
    }
};

TEST_F(DistortionFixture, LevelZeroPassesQuietInputUnchanged) {
    configure(0.0, 0.0);
    const auto in = sine(220, 44100, 44100, 0.5); // RMS 0.35, below the ceiling
    // Exact equality: at level zero each sample must come through bit for bit.
    EXPECT_EQ(run(in), in);
    configure(1.0, 0.0); // the type does not matter while nothing is shaped
    EXPECT_EQ(run(in), in);
}

TEST_F(DistortionFixture, LoudInputIsHeldToTheRmsCeiling) {
    for (double level : {0.0, 0.5, 1.0}) {
        configure(0.0, level);
        // Amplitude 4 gives an RMS of 4 / sqrt 2, about 2.83; only the second half is measured, so
        // the level has time to settle onto the ceiling.
        const auto out = run(sine(220, 44100, 44100 * 2, 4.0)); // RMS 2.8
        EXPECT_NEAR(rms(out.data() + 44100, 44100), DistortionStage::RmsCeiling, 0.02) << level;
        for (float s : out)
            ASSERT_LT(std::fabs(s), 4.0f);
    }
}

TEST_F(DistortionFixture, ShapedOutputMatchesTheInputLevel) {
    configure(0.0, 0.8);
    const auto in = sine(220, 44100, 44100 * 2, 0.4);
    const auto out = run(in);
    // A 0.4 sine has an RMS of about 0.283; the shaped output must come back to that level within
    // 0.01.
    EXPECT_NEAR(rms(out.data() + 44100, 44100), rms(in.data() + 44100, 44100), 0.01);
    EXPECT_NE(out, in); // it is shaped
}

// One piece after a clear: the output gain ramps from 1 to the new gain, so the shaped samples
// can be recovered from the output.
std::vector<float> shaped_once(DistortionStage& d, const std::vector<float>& in) {
    std::vector<float> buf = in;
    d.control_update(Block);
    d.process(buf.data(), Block);
    const float g = d.output_gain();
    for (int i = 0; i < Block; ++i)
        buf[i] /= 1.0f + static_cast<float>(i) * (g - 1.0f) / Block;
    return buf;
}

TEST_F(DistortionFixture, TypeHalfWaySumsBothShapersAtHalfGain) {
    const auto in = sine(441, 44100, Block, 0.6);
    configure(0.0, 0.6);
    // Each `configure` clears the stage, so all three readings start from the same ramp at gain 1
    // and can be compared directly.
    const auto sat = shaped_once(dist, in);
    configure(1.0, 0.6);
    const auto fold = shaped_once(dist, in);
    configure(0.5, 0.6);
    const auto mix = shaped_once(dist, in);
    for (int i = 0; i < Block; ++i)
        ASSERT_NEAR(mix[i], 0.5f * (sat[i] + fold[i]), 2e-4f) << i;
    char text[16];
    dist.use_type()->get_current_display(text, sizeof(text));
    // The type's display text at 0.5 must read "Puncher".
    EXPECT_STREQ(text, "Puncher");
}

TEST_F(DistortionFixture, ShapersFollowTanhAndSine) {
    std::vector<float> in(Block, 0.0f);
    const float probes[] = {0.001f, -0.001f, 0.02f, 0.2f, 0.5f, -1.0f};
    std::copy(std::begin(probes), std::end(probes), in.begin());
    configure(0.0, 1.0); // drive 64
    const auto sat = shaped_once(dist, in);
    configure(1.0, 1.0); // fold factor 4.25
    const auto fold = shaped_once(dist, in);
    configure(0.0, 0.1); // drive below 1, made up by its inverse
    const auto soft = shaped_once(dist, in);
    // The drive at level 0.1: 2^(0.8 - 2), about 0.435; dividing by it makes the soft shape about
    // x for small inputs.
    const float d = std::exp2(8.0f * 0.1f - 2.0f);
    for (int k = 0; k < 6; ++k) {
        // The saturator's table has one cubic per unit of its argument: within 2 % of tanh.
        EXPECT_NEAR(sat[k], std::tanh(64.0f * probes[k]), 0.02f * std::fabs(sat[k]) + 1e-4f)
            << probes[k];
        EXPECT_NEAR(fold[k], std::sin(4.25f * probes[k]), 1e-3f) << probes[k];
        EXPECT_NEAR(soft[k], std::tanh(d * probes[k]) / d, 0.025f * std::fabs(soft[k]) + 1e-4f)
            << probes[k];
    }
}

TEST_F(DistortionFixture, LevelChangesAreCrossfadedWithoutClicks) {
    configure(0.0, 0.3);
    const auto in = sine(50, 44100, 44100, 0.3);
    std::vector<float> out = in;
    for (std::size_t p = 0; p < out.size(); p += Block) {
        // Level jumps at blocks 20 and 60, in the middle of the tone rather than at its start.
        if (p == 20 * Block) dist.use_level()->use_main()->change_value(0.6);
        if (p == 60 * Block) dist.use_level()->use_main()->change_value(0.25);
        dist.control_update(Block);
        dist.process(out.data() + p,
                     static_cast<int>(std::min<std::size_t>(Block, out.size() - p)));
    }
    float worst = 0.0f;
    for (std::size_t i = 1; i < out.size(); ++i)
        worst = std::max(worst, std::fabs(out[i] - out[i - 1]));
    // Without the crossfade the shaper's jump from one drive to the other shows as a step.
    EXPECT_LT(worst, 0.01f);
}

TEST_F(DistortionFixture, SilenceGivesExactZerosAndNoDenormals) {
    configure(0.5, 0.7);
    for (float s : run(std::vector<float>(4096, 0.0f)))
        ASSERT_EQ(s, 0.0f);
    // Noise is run first, so the silence that follows tests the stage's leftover state.
    run(noise(4096));
    const auto tail = run(std::vector<float>(44100 * 2, 0.0f));
    for (float s : tail)
        ASSERT_EQ(s, 0.0f);
    configure(0.0, 0.0);
    run(noise(4096));
    // With both type and level at zero, the tail after noise may be tiny but must never be
    // denormal.
    for (float s : run(std::vector<float>(44100, 0.0f)))
        ASSERT_FALSE(is_denormal(s));
}

TEST_F(DistortionFixture, RegistersTypeThenLevelWithItsLfo) {
    // Five parameters in all: type, level, and three more for the level's LFO, of which only the
    // first is named here.
    ASSERT_EQ(plugin.param_count(), 5);
    EXPECT_EQ(name_of(*plugin.param_at(0)), "D2 disto type");
    EXPECT_EQ(name_of(*plugin.param_at(1)), "D2 disto lvl");
    EXPECT_EQ(name_of(*plugin.param_at(2)), "D2 disto lvl LFO per");
    EXPECT_EQ(plugin.param_at(0)->get_automation_level(), 8);
    EXPECT_EQ(plugin.param_at(4)->get_automation_level(), 108);
}

} // namespace

#include "dsp/shaper_kernel.h"

namespace {

// The wide shaper path, where the processor has one, gives exactly the narrow path's samples.
TEST(ShaperWidths, EveryWidthGivesTheSameBits) {
    const ShaperSettings s{&waveshapers::saturator_table(),
                           &waveshapers::fold_table(),
                           12.0f,
                           3.0f,
                           7.5f,
                           2.0f,
                           0.5f,
                           0.7f,
                           0.3f,
                           0.9f,
                           0.002f,
                           0.001f,
                           0.003f,
                           0.0035f};
    auto in = testing_support::noise(200, 7);
    for (float& x : in)
        x *= 3.0f; // past both shapers' bends and the saturator's ends
    struct Kind {
        bool sat, fold, xfade;
    };
    for (const Kind k : {Kind{true, false, false}, Kind{false, true, true}, Kind{true, true, true},
                         Kind{true, true, false}}) {
        std::vector<float> wide = in;
        // The wide path handles a whole number of 8-sample groups and returns how many samples it
        // did; only those are compared. 17 is the value t starts from for sample 0.
        const int done = shape_wide(k.sat, k.fold, k.xfade, s, wide.data(), 200, 17.0f);
        EXPECT_EQ(done % 8, 0);
        for (int i = 0; i < done; ++i) {
            const float t = 17.0f + static_cast<float>(i);
            float narrow = 0.0f;
            // The template flags match the Kind fields in order: saturator, fold, crossfade.
            if (k.sat && !k.fold) narrow = shape_lanes<true, false, false>(s, in[i], t);
            if (!k.sat && k.fold) narrow = shape_lanes<false, true, true>(s, in[i], t);
            if (k.sat && k.fold)
                narrow = k.xfade ? shape_lanes<true, true, true>(s, in[i], t)
                                 : shape_lanes<true, true, false>(s, in[i], t);
            ASSERT_EQ(wide[static_cast<std::size_t>(i)], narrow) << i;
        }
    }
}

} // namespace
