/*
 * Checks a four-type filter stage by feeding it test signals one control block at a time and
 * comparing its output with expected responses. The fixture registers one stage in a
 * PluginInternal and sets its type and its cutoff, resonance and Q main parameters. It then runs
 * enough control updates for the cutoff glide to settle and clears the filter state, so every
 * measurement starts from rest. run feeds a buffer through process_from, and gain_at reads
 * steady-state gain from the second half of a one-second sine. Free helpers render type changes in
 * a separate rig of their own.
 */
#include "dsp/control_block.h"
#include "dsp/filter_stage.h"
#include "support/signal.h"
#include "support/test_params.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <numbers>

using namespace testing_support;

namespace {

// Every control update and every processing call in these tests uses this length, so glide timings
// and piece boundaries are counted in these blocks.
constexpr int Block = ControlBlock;

struct FilterFixture : ::testing::Test {
    zevu::PluginInternal plugin;
    FilterStage filter;
    float rate = 44100.0f;

    void SetUp() override {
        filter.initialise(plugin, 0);
        filter.set_sample_rate(rate);
    }
    // The parameters are set first and the twenty control updates come after, because the glide
    // test below shows the cutoff needs 18 blocks to reach a new value. clear() comes last so that
    // the settling blocks leave no history in the measured output.
    void configure(int type, double cutoff, double reso, double q) {
        filter.use_type()->change_value(type);
        filter.use_cutoff()->use_main()->change_value(cutoff);
        filter.use_reso()->use_main()->change_value(reso);
        filter.use_q()->use_main()->change_value(q);
        for (int b = 0; b < 20; ++b)
            filter.control_update(Block); // past the cutoff glide
        filter.clear();
    }
    // Runs the signal through in pieces of one control block, as a delay line does.
    std::vector<float> run(const std::vector<float>& in) {
        std::vector<float> out(in.size());
        for (std::size_t p = 0; p < in.size(); p += Block) {
            // When in.size() is not a multiple of Block, the last piece holds only the remainder,
            // so short final calls get exercised too.
            const int len = static_cast<int>(std::min<std::size_t>(Block, in.size() - p));
            filter.process_from(in.data() + p, out.data() + p, len);
        }
        return out;
    }
    // Steady-state gain for a sine at freq.
    double gain_at(double freq) {
        const auto in = sine(freq, rate, 44100);
        const auto out = run(in);
        // The first half second is skipped so that the start-up transient has died away. For a
        // sine, the ratio of output RMS to input RMS over the remaining 22050 samples is its
        // amplitude gain.
        const std::size_t tail = 22050;
        return rms(out.data() + tail, in.size() - tail) / rms(in.data() + tail, in.size() - tail);
    }
};

// The analog prototype each response is designed from, at frequency ratio w = f / fc.
double analog_gain(int type, double g, double q, double w) {
    // s = jw evaluates each transfer function on the imaginary axis, with w already normalized to
    // the cutoff.
    const std::complex<double> s(0.0, w);
    std::complex<double> num, den;
    switch (type) {
    // Here g takes the place of Q in the damping term. At w = 1 the magnitude is |1 / (j/g)| = g,
    // so G = 16 gives 24.08 dB at the cutoff, and q plays no part.
    case FilterStage::LowPass: num = 1.0, den = 1.0 + s / g + s * s; break;
    case FilterStage::HighPass: num = s * s, den = 1.0 + s / g + s * s; break;
    // At w = 1 the s*s term cancels the 1, leaving (g/q)/(1/q) = g. With g = 1 the numerator
    // equals the denominator, so the response is flat everywhere.
    case FilterStage::Resonator: num = 1.0 + s * g / q + s * s, den = 1.0 + s / q + s * s; break;
    // This case covers the band-pass. At w = 1 the gain is (g/q)/(1/q) = g, so G = 1 gives unity
    // at the cutoff whatever q is.
    default: num = s * g / q, den = 1.0 + s / q + s * s; break;
    }
    return std::abs(num / den);
}

// Gives one measurement: the filter type, its cutoff, resonance gain G and Q settings, and the
// test frequency in Hz.
struct ResponseCase {
    int type;
    double cutoff, reso, q, freq;
};

// Each case reconfigures and clears the same filter, so no case inherits state from the one before
// it. The result must match the warped analog prototype within 0.1 dB.
TEST_F(FilterFixture, MagnitudeFollowsTheAnalogPrototype) {
    const ResponseCase cases[] = {
        {FilterStage::LowPass, 1000, 1, 1, 250},       {FilterStage::LowPass, 1000, 1, 1, 1000},
        {FilterStage::LowPass, 1000, 1, 1, 4000},      {FilterStage::LowPass, 1000, 16, 1, 1000},
        {FilterStage::LowPass, 2000, 0.0625, 1, 2000}, {FilterStage::HighPass, 1000, 1, 1, 250},
        {FilterStage::HighPass, 1000, 1, 1, 1000},     {FilterStage::HighPass, 1000, 4, 1, 4000},
        {FilterStage::Resonator, 1000, 4, 2, 1000},    {FilterStage::Resonator, 1000, 4, 2, 500},
        {FilterStage::Resonator, 500, 0.25, 0.5, 500}, {FilterStage::BandPass, 1000, 1, 1, 1000},
        {FilterStage::BandPass, 1000, 1, 4, 500},      {FilterStage::BandPass, 3000, 2, 0.5, 6000},
    };
    for (const auto& c : cases) {
        configure(c.type, c.cutoff, c.reso, c.q);
        // The bilinear transform maps frequency f to the prototype's tan(pi f/sr) / tan(pi fc/sr).
        const double w = std::tan(std::numbers::pi * c.freq / rate) /
                         std::tan(std::numbers::pi * c.cutoff / rate);
        EXPECT_NEAR(db(gain_at(c.freq)), db(analog_gain(c.type, c.reso, c.q, w)), 0.1)
            << "type " << c.type << " fc " << c.cutoff << " G " << c.reso << " Q " << c.q << " at "
            << c.freq << " Hz";
    }
}

// This follows from the prototype: the band-pass gain at w = 1 equals G, so G = 1 means unity
// whatever the Q of 3.
TEST_F(FilterFixture, BandPassAtZeroDbHasUnityGainAtTheCutoff) {
    configure(FilterStage::BandPass, 1500, 1, 3);
    EXPECT_NEAR(gain_at(1500), 1.0, 0.01);
}

// With G = 16 the expected peak is 20·log10(16) ≈ 24.08 dB. Setting Q to 0.1 and then to 10 must
// give bit-identical impulse responses, because the low-pass ignores Q.
TEST_F(FilterFixture, ResonantLowPassRingsAtTheCutoffAndIgnoresQ) {
    configure(FilterStage::LowPass, 800, 16, 0.1);
    EXPECT_NEAR(db(gain_at(800)), 24.1, 0.2);
    const auto impulse = [&] {
        filter.clear();
        std::vector<float> in(8192, 0.0f);
        in[0] = 1.0f;
        return run(in);
    };
    const auto ringing = impulse();
    configure(FilterStage::LowPass, 800, 16, 10);
    // Exact equality, not nearness: the Q parameter must not reach the low-pass coefficients at
    // all.
    EXPECT_EQ(impulse(), ringing);
    configure(FilterStage::LowPass, 800, 1, 1);
    const auto damped = impulse();
    // 20 to 60 ms after the impulse the resonant filter still sings, at its cutoff.
    const std::size_t from = 882, to = 2646;
    EXPECT_GT(rms(ringing.data() + from, to - from), 100.0 * rms(damped.data() + from, to - from));
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        crossings += (ringing[i - 1] < 0.0f) != (ringing[i] < 0.0f);
    // An 800 Hz tone crosses zero twice per cycle, so over the 40 ms window that makes 2 × 800 ×
    // 0.04 = 64 crossings, give or take 2.
    EXPECT_NEAR(crossings, 2 * 800 * 0.04, 2);
}

// Gains of 0.951 and 1.049 (about −0.44 and +0.41 dB) must switch to bypass, while 1.06 (about
// +0.51 dB) must not. Both process_from and process_in_place are checked for a bit-exact copy.
TEST_F(FilterFixture, ResonatorNearZeroDbCopiesItsInputExactly) {
    const auto in = noise(1000);
    for (double g : {1.0, 0.951, 1.049}) {
        configure(FilterStage::Resonator, 2000, g, 5);
        EXPECT_TRUE(filter.is_bypassed()) << g;
        EXPECT_EQ(run(in), in) << g;
        std::vector<float> buf = in;
        filter.process_in_place(buf.data(), static_cast<int>(buf.size()));
        EXPECT_EQ(buf, in) << g;
    }
    configure(FilterStage::Resonator, 2000, 1.06, 5);
    EXPECT_FALSE(filter.is_bypassed());
    EXPECT_NE(run(in), in);
}

// 777 samples are not a multiple of the block, so both paths also meet a short last piece. The
// clear() between the runs gives both the same starting state.
TEST_F(FilterFixture, InPlaceAndFromTheRingGiveTheSameSamples) {
    configure(FilterStage::LowPass, 3000, 2, 1);
    const auto in = noise(777);
    const auto from_ring = run(in);
    filter.clear();
    std::vector<float> buf = in;
    for (std::size_t p = 0; p < buf.size(); p += Block)
        filter.process_in_place(buf.data() + p,
                                static_cast<int>(std::min<std::size_t>(Block, buf.size() - p)));
    EXPECT_EQ(buf, from_ring);
}

// Two lines' filters run as a pair when both are on: each must give the very samples it gives
// alone, whatever the other one does.
TEST_F(FilterFixture, ThePairGivesEachFilterTheSamplesItGivesAlone) {
    // This second stage is initialised with index 1 and sets its own type, cutoff and resonance
    // while leaving Q untouched. It therefore runs a response that differs from the fixture's
    // filter.
    FilterStage other;
    other.initialise(plugin, 1);
    other.set_sample_rate(rate);
    other.use_type()->change_value(FilterStage::BandPass);
    other.use_cutoff()->use_main()->change_value(700.0);
    other.use_reso()->use_main()->change_value(6.0);
    for (int b = 0; b < 20; ++b)
        other.control_update(Block);
    other.clear();
    // configure touches only the fixture's filter, so it has to follow the setup of the other
    // stage.
    configure(FilterStage::LowPass, 3000, 2, 1);
    const auto in_a = noise(20000, 1), in_b = noise(20000, 2);
    std::vector<float> alone_a = in_a, alone_b = in_b, pair_a = in_a, pair_b = in_b;
    for (std::size_t p = 0; p < in_a.size(); p += Block) {
        const int len = static_cast<int>(std::min<std::size_t>(Block, in_a.size() - p));
        filter.process_in_place(alone_a.data() + p, len);
        other.process_in_place(alone_b.data() + p, len);
    }
    // Both stages are cleared so that the paired run starts from the same state as the solo run
    // did.
    filter.clear();
    other.clear();
    for (std::size_t p = 0; p < in_a.size(); p += Block) {
        const int len = static_cast<int>(std::min<std::size_t>(Block, in_a.size() - p));
        FilterStage::process_pair(filter, pair_a.data() + p, other, pair_b.data() + p, len);
    }
    EXPECT_EQ(pair_a, alone_a);
    EXPECT_EQ(pair_b, alone_b);
    // This rules out the pair writing one result into both buffers.
    EXPECT_NE(pair_a, pair_b);
}

struct LimitCase {
    float rate;
    double cutoff, effective;
};

// At 22050 Hz the 10240 Hz cutoff stays under 0.98 of Nyquist (10804.5), so it passes unchanged.
// At 11025 Hz it is pulled down to 0.98 × 5512.5 = 5402.25.
TEST_F(FilterFixture, CutoffIsLimitedBelowNyquist) {
    const LimitCase cases[] = {
        {22050, 10240, 10240}, {11025, 10240, 5402.25}, {44100, 10240, 10240}};
    for (const auto& c : cases) {
        // The rate is set before configure so that the twenty settling blocks glide to the limited
        // value.
        filter.set_sample_rate(c.rate);
        configure(FilterStage::LowPass, c.cutoff, 1, 1);
        EXPECT_FLOAT_EQ(filter.effective_cutoff(), static_cast<float>(c.effective)) << c.rate;
    }
    // Going back up lifts the limit again.
    filter.set_sample_rate(11025);
    // No control update runs between these calls and the check, so set_sample_rate alone must
    // restore the unlimited cutoff.
    filter.set_sample_rate(44100);
    EXPECT_FLOAT_EQ(filter.effective_cutoff(), 10240.0f);
}

// A step from 1000 to 2000 Hz must already move in the first block, stay short of 2000 through
// index 16, and land exactly on 2000 at index 17.
TEST_F(FilterFixture, CutoffChangesGlideOverATenthOfASecond) {
    configure(FilterStage::LowPass, 1000, 1, 1);
    filter.use_cutoff()->use_main()->change_value(2000);
    std::vector<float> seen;
    for (int b = 0; b < 20; ++b) {
        filter.control_update(Block);
        seen.push_back(filter.effective_cutoff());
    }
    EXPECT_GT(seen[0], 1000.0f);
    EXPECT_LT(seen[16], 2000.0f);
    EXPECT_FLOAT_EQ(seen[17], 2000.0f);
}

// A low cutoff with G = 16 and Q = 10 gives the longest ringing for each of the four types. Noise
// first fills the state, and then three seconds of silence follow.
TEST_F(FilterFixture, SilenceStaysQuietAndNeverDenormal) {
    for (int type : {0, 1, 2, 3}) {
        configure(type, 100, 16, 10);
        run(noise(4096));
        // The silence is 132300 samples long. The second check starts at sample 88200, two seconds
        // in.
        const auto out = run(std::vector<float>(44100 * 3, 0.0f));
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_FALSE(is_denormal(out[i])) << type << " at " << i;
        // Once the ringing has died away only the anti-denormal offset is left.
        for (std::size_t i = 88200; i < out.size(); ++i)
            ASSERT_LT(std::fabs(out[i]), 1e-12f) << type << " at " << i;
    }
}

// There are thirteen parameters: the type comes first, then each of cutoff, resonance and Q
// followed by its LFO period, depth and waveform. Each LFO parameter's level is 100 above its main
// parameter's (2 → 102, 4 → 104). The three meta controls match the three LFO units.
TEST_F(FilterFixture, RegistersTypeThenCutoffResonanceAndQWithTheirLfos) {
    ASSERT_EQ(plugin.param_count(), 13);
    const char* names[] = {"D1 filt type",           "D1 filt cutoff",
                           "D1 filt cutoff LFO per", "D1 filt cutoff LFO depth",
                           "D1 filt cutoff LFO WF",  "D1 filt reso",
                           "D1 filt reso LFO per",   "D1 filt reso LFO depth",
                           "D1 filt reso LFO WF",    "D1 filt Q",
                           "D1 filt Q LFO per",      "D1 filt Q LFO depth",
                           "D1 filt Q LFO WF"};
    const int levels[] = {4, 2, 102, 102, 102, 2, 102, 102, 102, 4, 104, 104, 104};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(name_of(*plugin.param_at(i)), names[i]);
        EXPECT_EQ(plugin.param_at(i)->get_automation_level(), levels[i]) << names[i];
    }
    EXPECT_EQ(plugin.meta_control_count(), 3);
}

TEST_F(FilterFixture, ResetToDefaultsIsTheTransparentResonator) {
    configure(FilterStage::LowPass, 300, 8, 3);
    filter.use_cutoff()->use_depth_param()->change_value(0.7);
    // One control update is needed after the reset before the reported state reflects it. The
    // defaults are a resonator at 1000 Hz with zero LFO depth, which is bypassed, so noise passes
    // through bit for bit.
    filter.reset_to_defaults();
    filter.control_update(Block);
    EXPECT_TRUE(filter.is_bypassed());
    EXPECT_FLOAT_EQ(filter.effective_cutoff(), 1000.0f);
    EXPECT_DOUBLE_EQ(filter.use_cutoff()->get_depth(), 0.0);
    const auto in = noise(512);
    EXPECT_EQ(run(in), in);
}

// A filter configured as the fixture does, in a rig of its own, that changes its type at a
// block boundary while a signal runs through it.
std::vector<float> render_type_change(int from, int to, double reso, const std::vector<float>& in,
                                      std::size_t change) {
    // This rig is separate from the fixture's and leaves Q at its default. The whole loop works on
    // one rig, so the three renders in the test do not share state.
    zevu::PluginInternal plugin;
    FilterStage f;
    f.initialise(plugin, 0);
    f.set_sample_rate(44100.0f);
    f.use_type()->change_value(from);
    f.use_cutoff()->use_main()->change_value(1000.0);
    f.use_reso()->use_main()->change_value(reso);
    f.clear();
    std::vector<float> out(in.size());
    // Only whole blocks are processed, and any remainder in out stays zero. The type is changed
    // before that block's control update, so the fade starts in block change / Block. change must
    // therefore be a multiple of Block.
    for (std::size_t p = 0; p + Block <= in.size(); p += Block) {
        if (p == change) f.use_type()->change_value(to);
        f.control_update(Block);
        f.process_from(in.data() + p, out.data() + p, Block);
    }
    return out;
}

// from must be at least 1, because each step reads x[i - 1].
double largest_step(const std::vector<float>& x, std::size_t from, std::size_t to) {
    double m = 0.0;
    for (std::size_t i = from; i < to; ++i)
        m = std::max(m, static_cast<double>(std::fabs(x[i] - x[i - 1])));
    return m;
}

struct TypeChangeCase {
    const char* name;
    int from, to;
    double reso;
};

// A new type fades in while the old one fades out: on a steady tone the output moves between
// the two responses without stepping further than either does, and after the fade it is the
// new type's response (the old history gone within a few cycles of the cutoff).
TEST(FilterTypeChange, CrossfadesIntoTheNewResponse) {
    const TypeChangeCase cases[] = {
        {"low-pass to high-pass", FilterStage::LowPass, FilterStage::HighPass, 2.0},
        {"high-pass to resonator", FilterStage::HighPass, FilterStage::Resonator, 4.0},
        {"transparent resonator to band-pass", FilterStage::Resonator, FilterStage::BandPass, 1.0},
        {"band-pass to low-pass", FilterStage::BandPass, FilterStage::LowPass, 4.0},
    };
    // The change comes after 100 blocks, far past any start-up transient at 1000 Hz.
    const std::size_t change = 100 * Block;
    const auto fade = static_cast<std::size_t>(FilterStage::TypeFadeSeconds * 44100.0);
    // Above the cutoff, where every pair of responses differs in level and phase.
    const auto in = sine(1500.0, 44100.0, change + 40 * Block, 0.5);
    for (const TypeChangeCase& c : cases) {
        const auto out = render_type_change(c.from, c.to, c.reso, in, change);
        // old_only never changes type, and new_only runs the new type from the start. Together
        // they give the two steady responses the crossfade has to move between.
        const auto old_only = render_type_change(c.from, c.from, c.reso, in, change);
        const auto new_only = render_type_change(c.to, c.to, c.reso, in, change);
        const std::size_t end = change + fade + 4 * Block;
        const double held =
            std::max(largest_step(old_only, change, end), largest_step(new_only, change, end));
        // A blend of two tones of one frequency is a tone no louder than the louder of them;
        // what the fade adds is its slope, at most the level difference over its length.
        EXPECT_LE(largest_step(out, change - Block, end), held * 1.01) << c.name;
        // The block just before the change must match the unchanged filter bit for bit.
        for (std::size_t i = change - Block; i < change; ++i)
            ASSERT_EQ(out[i], old_only[i]) << c.name << " at " << i;
        // One block after the fade ends, the output must be within 1e-4 of the new type's own
        // output, so the old filter's history has been cleared out by then.
        for (std::size_t i = change + fade + Block; i < end; ++i)
            ASSERT_NEAR(out[i], new_only[i], 1e-4) << c.name << " at " << i;
    }
}

} // namespace
