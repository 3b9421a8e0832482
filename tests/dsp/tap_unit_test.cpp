#include "dsp/control_block.h"
#include "dsp/delay_move.h"
#include "dsp/stereo_tap_delay.h"
#include "dsp/tap_unit.h"
#include "support/signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

using namespace testing_support;

namespace {

constexpr int Block = ControlBlock;
constexpr float Rate = 44100.0f;

// One tap on its own over the input ring, as the pre-delay runs it; tap 2, silent by default.
struct TapRig {
    zevu::PluginInternal plugin;
    TapUnit tap;
    std::vector<float> ring; // interleaved left, right
    int mask = 0, write = 0;

    TapRig() {
        tap.initialise(plugin, 1);
        const int p = StereoTapDelay::ring_length(Rate);
        ring.assign(2 * static_cast<std::size_t>(p), 0.0f);
        mask = p - 1;
        tap.set_sample_rate(Rate, StereoTapDelay::max_delay(Rate));
    }
    void set(zevu::FullLfoParamBase* p, double v) { p->use_main()->change_value(v); }

    // Whole control blocks; `at` acts before the block it keys. A silent tap leaves zeros.
    std::vector<std::vector<float>>
    run(const std::vector<float>& l, const std::vector<float>& r,
        const std::map<std::size_t, std::function<void()>>& at = {}) {
        std::vector<std::vector<float>> out(2, std::vector<float>(l.size(), 0.0f));
        for (std::size_t pos = 0; pos + Block <= l.size(); pos += Block) {
            if (auto it = at.find(pos); it != at.end()) it->second();
            tap.control_update(Block);
            for (int j = 0; j < Block; ++j) {
                const int i = (write + j) & mask;
                ring[2 * static_cast<std::size_t>(i)] = l[pos + static_cast<std::size_t>(j)];
                ring[2 * static_cast<std::size_t>(i) + 1] = r[pos + static_cast<std::size_t>(j)];
            }
            tap.process(ring.data(), mask, write, 0, Block, out[0].data() + pos,
                        out[1].data() + pos, true);
            write = (write + Block) & mask;
        }
        return out;
    }
};

// Sources as musicians feed a delay: a centred mono signal and a wide stereo one.
struct Source {
    const char* name;
    std::vector<float> left, right;
};

std::vector<Source> sources(std::size_t n) {
    const auto mono = noise(n, 41);
    return {{"centred mono", mono, mono}, {"wide stereo", noise(n, 42), noise(n, 43)}};
}

struct PanCase {
    double pan;
    float ll, lr, rl, rr; // left in to left out, left to right, right to left, right to right
};

// Both sides stay whole in the middle; towards one side the other input is moved over, so a
// hard-panned tap carries both inputs on that side.
TEST(TapUnit, PanMovesTheFarInputOverAndKeepsTheNearOneWhole) {
    const PanCase cases[] = {
        {0.0, 1.0f, 0.0f, 0.0f, 1.0f},    {-1.0, 1.0f, 0.0f, 1.0f, 0.0f},
        {1.0, 0.0f, 1.0f, 0.0f, 1.0f},    {-0.5, 1.0f, 0.0f, 0.5f, 0.5f},
        {0.25, 0.75f, 0.25f, 0.0f, 1.0f},
    };
    const float level = 0.5f;
    for (const Source& s : sources(8 * Block)) {
        for (const PanCase& c : cases) {
            TapRig rig;
            rig.set(rig.tap.use_level(), level);
            rig.set(rig.tap.use_pan(), c.pan);
            const auto out = rig.run(s.left, s.right);
            // From the second block on the gains hold (the first ramps up from silence).
            for (std::size_t i = Block; i < s.left.size(); ++i) {
                ASSERT_NEAR(out[0][i], level * (c.ll * s.left[i] + c.rl * s.right[i]), 1e-6)
                    << s.name << " pan " << c.pan << " at " << i;
                ASSERT_NEAR(out[1][i], level * (c.lr * s.left[i] + c.rr * s.right[i]), 1e-6)
                    << s.name << " pan " << c.pan << " at " << i;
            }
        }
    }
}

// A tap's time moved too fast to glide is crossfaded over a control block, and a level change
// ramps across one: on a steady sine neither steps more than the sine itself plus the fade's
// share, 2 A / 256 (a cut would step by up to 2 A).
TEST(TapUnit, TimeJumpsCrossfadeAndLevelChangesRampWithoutASharpStep) {
    const double amp = 0.5;
    const int to = 5513;                  // 1/4 beat at 120 BPM, 0.125 s
    const double freq = Rate * 20.5 / to; // the two readings half a cycle apart
    const std::size_t change = 40 * Block;
    const auto in = sine(freq, Rate, change + 10 * Block, amp);
    const double own_step = amp * 2.0 * std::sin(std::numbers::pi * freq / Rate);
    const double bound = own_step + 2.0 * amp / Block;
    ASSERT_EQ(delay_move(0, to, TapUnit::MaxGlideSpeed), DelayMove::Crossfade);

    TapRig rig;
    rig.set(rig.tap.use_level(), 1.0);
    const auto out = rig.run(in, in,
                             {{change, [&] { rig.set(rig.tap.use_time(), 0.25); }},
                              {change + 4 * Block, [&] { rig.set(rig.tap.use_level(), 0.25); }}});
    ASSERT_EQ(rig.tap.target_delay(), to);
    const double cut = std::fabs(in[change - to] - in[change - 1]);
    ASSERT_GT(cut, 10.0 * bound) << "a cut here would be a click";
    double worst = 0.0;
    for (std::size_t i = change - Block; i < change + 8 * Block; ++i)
        worst = std::max(worst, static_cast<double>(std::fabs(out[0][i] - out[0][i - 1])));
    EXPECT_LE(worst, bound * 1.001);
    // After the fade it reads at its new time; after the ramp at its new level.
    for (std::size_t i = change + Block; i < change + 4 * Block; ++i)
        ASSERT_NEAR(out[0][i], in[i - to], 1e-6) << i;
    for (std::size_t i = change + 5 * Block; i < change + 8 * Block; ++i)
        ASSERT_NEAR(out[0][i], 0.25f * in[i - to], 1e-6) << i;
    // Half-way through the ramp, half-way between the levels.
    const std::size_t mid = change + 4 * Block + Block / 2;
    EXPECT_NEAR(out[0][mid], 0.625f * in[mid - to], 1e-6);
}

// A host may process before it sets a rate: the pre-delay is sized for the default rate from
// the start and passes the direct sound.
TEST(StereoTapDelay, PassesTheDirectSoundBeforeAnyRateIsSet) {
    zevu::PluginInternal plugin;
    StereoTapDelay taps;
    taps.initialise(plugin);
    const auto l = noise(3 * Block, 44), r = noise(3 * Block, 45);
    std::vector<float> out_l(l.size()), out_r(r.size());
    for (std::size_t pos = 0; pos < l.size(); pos += Block) {
        taps.control_update(Block);
        taps.process(out_l.data() + pos, out_r.data() + pos, l.data() + pos, r.data() + pos, Block);
    }
    EXPECT_EQ(out_l, l);
    EXPECT_EQ(out_r, r);
}

} // namespace
