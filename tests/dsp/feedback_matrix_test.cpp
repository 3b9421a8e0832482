#include "dsp/control_block.h"
#include "dsp/feedback_matrix.h"
#include "support/signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

using namespace testing_support;

namespace {

constexpr int Block = ControlBlock;

struct Settings {
    bool two_lines = false;
    float fdbk[2] = {0.5f, 0.5f}, level[2] = {1.0f, 1.0f}, pan[2] = {0.0f, 0.0f};
    float cross = 0.0f, predelay = 1.0f;
    bool sustain = false, mute[2] = {false, false};
};

struct GainCase {
    const char* name;
    Settings in;
    // Line 1 to line 1, 1 to 2, 2 to 1, 2 to 2; then the returns to the output: line 1 to left
    // and right, line 2 to left and right; then the pre-delay gain.
    std::array<float, 4> m, out;
    float predelay;
};

// Settled at the settings: applied, the second line's fade done, and one more block so that no
// ramp runs.
void settle(FeedbackMatrix& fm, const Settings& s) {
    fm.set_two_lines(s.two_lines);
    for (int i = 0; i < 2; ++i) {
        fm.set_feedback(i, s.fdbk[i]);
        fm.set_level(i, s.level[i]);
        fm.set_pan(i, s.pan[i]);
        fm.set_mute(i, s.mute[i]);
    }
    fm.set_cross(s.cross);
    fm.set_predelay_gain(s.predelay);
    fm.set_sustain(s.sustain);
    // The line-2 blend and the hold fade run over several blocks.
    do
        fm.control_update();
    while (fm.line2_blend() != (s.two_lines ? 1.0f : 0.0f) ||
           fm.hold() != (s.sustain ? 1.0f : 0.0f));
    fm.control_update();
}

// The values worked by hand from the line's feedback a, level l, pan p (q = (p + 1) / 2 of
// each line goes right) and the cross amount s: a line is heard as its share of what is written
// back into the lines, through its own level and pan.
const GainCase gain_cases[] = {
    {"one line, centre", {}, {0.5f, 0, 0, 0}, {0.25f, 0.25f, 0, 0}, 1.0f},
    {"one line, hard left, quieter",
     {false, {0.8f, 0.5f}, {0.5f, 1.0f}, {-1.0f, 0.0f}, 0.0f, 0.5f},
     {0.8f, 0, 0, 0},
     {0.4f, 0, 0, 0},
     0.5f},
    {"one line ignores line 2 and the cross amount",
     {false, {0.6f, 0.9f}, {1.0f, 1.0f}, {0.5f, -1.0f}, 0.7f, 1.0f},
     {0.6f, 0, 0, 0},
     {0.15f, 0.45f, 0, 0},
     1.0f},
    {"two lines, part crossed",
     {true, {0.6f, 0.4f}, {1.0f, 0.5f}, {-1.0f, 1.0f}, 0.25f, 1.0f},
     {0.45f, 0.15f, 0.1f, 0.3f},
     {0.45f, 0.075f, 0.1f, 0.15f},
     1.0f},
    {"two lines, all crossed: ping-pong",
     {true, {0.5f, 0.5f}, {1.0f, 1.0f}, {-1.0f, 1.0f}, 1.0f, 1.0f},
     {0, 0.5f, 0.5f, 0},
     {0, 0.5f, 0.5f, 0},
     1.0f},
    {"two lines, none crossed, centred",
     {true, {0.4f, 0.8f}, {1.0f, 1.0f}, {0.0f, 0.0f}, 0.0f, 1.0f},
     {0.4f, 0, 0, 0.8f},
     {0.2f, 0.2f, 0.4f, 0.4f},
     1.0f},
    {"sustain: full feedback, no pre-delay",
     {false, {0.3f, 0.5f}, {1.0f, 1.0f}, {0.0f, 0.0f}, 0.0f, 1.0f, true},
     {1.0f, 0, 0, 0},
     {0.5f, 0.5f, 0, 0},
     0.0f},
    {"two lines, line 1 muted: it still feeds line 2",
     {true, {0.5f, 0.5f}, {1.0f, 1.0f}, {-1.0f, 1.0f}, 0.5f, 1.0f, false, {true, false}},
     {0.25f, 0.25f, 0.25f, 0.25f},
     {0, 0.25f, 0, 0.25f},
     1.0f},
};

TEST(FeedbackMatrix, GainsFollowFeedbackLevelPanAndCrossInBothLineModes) {
    for (const GainCase& c : gain_cases) {
        FeedbackMatrix fm;
        settle(fm, c.in);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(fm.matrix(k), c.m[k], 1e-6) << c.name << ": matrix " << k;
            EXPECT_NEAR(fm.out_gain(k), c.out[k], 1e-6) << c.name << ": output " << k;
        }
        EXPECT_NEAR(fm.predelay_gain(), c.predelay, 1e-6) << c.name;
    }
}

// The passes apply those gains to the signals: the lines' inputs are their fed-back returns
// and the tap sum (both sides into the one line, a side each into two), and the output is the
// pre-delay level times the tap sum plus the returns.
TEST(FeedbackMatrix, PassesWriteTheLinesAndBuildTheOutputWithThoseGains) {
    const std::size_t n = Block;
    const auto x0 = noise(n, 51), x1 = noise(n, 52), mono = noise(n, 53);
    struct Source {
        const char* name;
        std::vector<float> left, right;
    };
    const Source sources[] = {{"centred mono", mono, mono},
                              {"wide stereo", noise(n, 54), noise(n, 55)}};
    for (const GainCase& c : gain_cases) {
        for (const Source& s : sources) {
            FeedbackMatrix fm;
            settle(fm, c.in);
            std::vector<float> y0(n), y1(n), l = s.left, r = s.right;
            fm.write_pass(x0.data(), x1.data(), y0.data(), y1.data(), l.data(), r.data(), Block);
            fm.output_pass(x0.data(), x1.data(), l.data(), r.data(), Block);
            const float taps = c.in.sustain ? 0.0f : 1.0f; // a held loop takes no new input
            for (std::size_t j = 0; j < n; ++j) {
                const float L = s.left[j], R = s.right[j];
                if (c.in.two_lines) {
                    ASSERT_NEAR(y0[j], c.m[0] * x0[j] + c.m[2] * x1[j] + taps * L, 1e-5)
                        << c.name << ", " << s.name << " at " << j;
                    ASSERT_NEAR(y1[j], c.m[3] * x1[j] + c.m[1] * x0[j] + taps * R, 1e-5)
                        << c.name << ", " << s.name << " at " << j;
                } else {
                    ASSERT_NEAR(y0[j], c.m[0] * x0[j] + taps * (L + R), 1e-5)
                        << c.name << ", " << s.name << " at " << j;
                }
                const float r1 = x0[j], r2 = c.in.two_lines ? x1[j] : 0.0f;
                ASSERT_NEAR(l[j], c.predelay * L + c.out[0] * r1 + c.out[2] * r2, 1e-5)
                    << c.name << ", " << s.name << " at " << j;
                ASSERT_NEAR(r[j], c.predelay * R + c.out[1] * r1 + c.out[3] * r2, 1e-5)
                    << c.name << ", " << s.name << " at " << j;
            }
        }
    }
}

// A change between blocks moves every gain in a straight line across the next block, from the
// old value to the new, so that turning a knob does not click.
TEST(FeedbackMatrix, ChangesRampAcrossTheNextBlock) {
    FeedbackMatrix fm;
    Settings s;
    settle(fm, s);              // one line, feedback 0.5, centre: 0.25 to each side
    fm.set_feedback(0, 0.9f);   // 0.45 to each side
    fm.set_predelay_gain(0.0f); // the tap sum fades out
    fm.control_update();
    const std::vector<float> ones(Block, 1.0f);
    std::vector<float> y0(Block), l(Block, 1.0f), r(Block, 1.0f);
    fm.write_pass(ones.data(), nullptr, y0.data(), nullptr, l.data(), r.data(), Block);
    fm.output_pass(ones.data(), nullptr, l.data(), r.data(), Block);
    for (int j = 0; j < Block; ++j) {
        const float t = static_cast<float>(j) / Block;
        ASSERT_NEAR(y0[static_cast<std::size_t>(j)], 0.5f + 0.4f * t + 2.0f, 1e-5) << j;
        ASSERT_NEAR(l[static_cast<std::size_t>(j)], (1.0f - t) + 0.25f + 0.2f * t, 1e-5) << j;
    }
    // The next block holds the new values.
    fm.control_update();
    std::fill(l.begin(), l.end(), 1.0f);
    std::fill(r.begin(), r.end(), 1.0f);
    fm.output_pass(ones.data(), nullptr, l.data(), r.data(), Block);
    EXPECT_NEAR(l.front(), 0.45f, 1e-6);
    EXPECT_NEAR(l.back(), 0.45f, 1e-6);
}

// A reset (resume, suspend, a new sample rate) starts from silence: the gains jump to the values
// set before it instead of ramping from the ones before, so a reset instance sounds as a new one.
TEST(FeedbackMatrix, AResetTakesTheNewValuesAtOnce) {
    FeedbackMatrix fm;
    settle(fm, Settings{});   // one line, feedback 0.5, centre, pre-delay level 1
    fm.set_feedback(0, 0.9f); // 0.45 to each side
    fm.set_predelay_gain(0.25f);
    fm.reset();
    fm.control_update();
    const std::vector<float> ones(Block, 1.0f);
    std::vector<float> y0(Block), l(Block, 1.0f), r(Block, 1.0f);
    fm.write_pass(ones.data(), nullptr, y0.data(), nullptr, l.data(), r.data(), Block);
    fm.output_pass(ones.data(), nullptr, l.data(), r.data(), Block);
    EXPECT_NEAR(l.front(), 0.25f + 0.45f, 1e-6);
    EXPECT_EQ(l.front(), l.back());
    EXPECT_NEAR(y0.front(), 0.9f + 2.0f, 1e-6);
    EXPECT_EQ(y0.front(), y0.back());
}

// Switching the second line blends the whole matrix between its one-line and two-line forms
// over several blocks, each ramped across: line 2's share of the feedback, its output and the
// right tap sum (which moves from line 1 to line 2) rise or fall in a straight line from block
// to block, and line 2 keeps running until it has faded out.
TEST(FeedbackMatrix, SwitchingTheSecondLineBlendsOverSeveralBlocks) {
    struct SwitchCase {
        const char* name;
        bool on;
    };
    const SwitchCase cases[] = {{"switched on", true}, {"switched off", false}};
    for (const SwitchCase& c : cases) {
        FeedbackMatrix fm;
        fm.set_sample_rate(44100.0f);
        Settings s;
        s.two_lines = !c.on;
        s.pan[0] = -1.0f;
        s.pan[1] = 1.0f;
        settle(fm, s);
        fm.set_two_lines(c.on);
        // One tap sum of 1 on the right only; returns of 1 from both lines.
        const std::vector<float> ones(Block, 1.0f), zeros(Block, 0.0f);
        const int blocks =
            static_cast<int>(std::lround(FeedbackMatrix::LineFadeSeconds * 44100.0 / Block)); // 4
        for (int b = 1; b <= blocks; ++b) {
            ASSERT_TRUE(fm.line2_runs_next()) << c.name << ", block " << b;
            fm.control_update();
            std::vector<float> y0(Block), y1(Block), l(zeros), r(ones);
            fm.write_pass(zeros.data(), zeros.data(), y0.data(), y1.data(), l.data(), r.data(),
                          Block);
            fm.output_pass(ones.data(), ones.data(), l.data(), r.data(), Block);
            for (int j = 0; j < Block; ++j) {
                const auto u = static_cast<std::size_t>(j);
                const float e =
                    std::clamp(c.on ? (b - 1 + (j / static_cast<float>(Block))) / blocks
                                    : 1.0f - (b - 1 + (j / static_cast<float>(Block))) / blocks,
                               0.0f, 1.0f);
                // The right tap sum: line 1 gets 1 - e of it, line 2 e.
                ASSERT_NEAR(y1[u], e, 1e-5) << c.name << ", block " << b << " at " << j;
                ASSERT_NEAR(y0[u], 1.0f - e, 1e-5) << c.name << ", block " << b << " at " << j;
                // Line 2 (panned right, feedback 0.5) is heard on the right in proportion.
                ASSERT_NEAR(r[u] - 1.0f, 0.5f * e, 1e-5) << c.name << ", block " << b;
            }
        }
        EXPECT_EQ(fm.line2_blend(), c.on ? 1.0f : 0.0f) << c.name;
        EXPECT_EQ(fm.line2_runs_next(), c.on) << c.name;
    }
}

} // namespace
