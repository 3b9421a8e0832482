#include "dsp/control_block.h"
#include "dsp/delay_line.h"
#include "dsp/delay_move.h"
#include "dsp/feedback_matrix.h"
#include "dsp/time_glide.h"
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

// One delay line on its own, with its input written where the feedback matrix writes it: what
// it returns is its ring read at its delay, through its (default, transparent) stages.
struct LineRig {
    zevu::PluginInternal plugin;
    FeedbackMatrix matrix;
    DelayLine line;

    LineRig() {
        line.initialise(plugin, 0, &matrix);
        line.set_sample_rate(Rate);
    }
    void set_time(double beats) { line.use_time()->use_main()->change_value(beats); }

    // Whole control blocks, as the algorithm runs them; `at` acts before the block it keys.
    std::vector<float> run(const std::vector<float>& in,
                           const std::map<std::size_t, std::function<void()>>& at = {}) {
        std::vector<float> out(in.size(), 0.0f);
        for (std::size_t pos = 0; pos + Block <= in.size(); pos += Block) {
            if (auto it = at.find(pos); it != at.end()) it->second();
            line.control_update(Block);
            line.render_block();
            std::copy_n(line.returns(), Block, out.begin() + static_cast<std::ptrdiff_t>(pos));
            for (int p = 0; p < Block;) {
                const int piece = std::min(Block - p, line.write_room());
                std::copy_n(in.data() + pos + static_cast<std::size_t>(p), piece,
                            line.write_position());
                line.advance(piece);
                p += piece;
            }
        }
        return out;
    }
};

struct JumpCase {
    const char* name;
    double from_beats, to_beats;
    int from, to; // samples at 120 BPM
};

// A delay change too fast to glide is crossfaded over one control block. On a steady sine the
// crossfade (1 - w) old + w new, w rising by 1/256 a sample, moves at most the sine's own
// largest step plus 2 A / 256; a plain cut between the two readings would step by up to 2 A.
TEST(DelayLine, AJumpBeyondTheGlideLimitsIsCrossfadedWithoutASharpStep) {
    const JumpCase cases[] = {{"grows", 0.75, 2.0, 16538, 44100},
                              {"shrinks", 2.0, 0.75, 44100, 16538}};
    // The two readings half a cycle apart: a cut would be as loud as it can be.
    const double freq = Rate * 137.5 / (44100 - 16538);
    const double amp = 0.5;
    const std::size_t change = 200 * Block;
    const auto in = sine(freq, Rate, change + 40 * Block, amp);
    const double own_step = amp * 2.0 * std::sin(std::numbers::pi * freq / Rate);
    const double bound = own_step + 2.0 * amp / Block;
    for (const JumpCase& c : cases) {
        ASSERT_EQ(delay_move(c.from, c.to, DelayLine::MaxGlideSpeed), DelayMove::Crossfade);
        LineRig rig;
        rig.set_time(c.from_beats);
        const auto out = rig.run(in, {{change, [&] { rig.set_time(c.to_beats); }}});
        ASSERT_EQ(rig.line.current_delay(), c.to) << c.name;
        // Reading at the old delay up to the change, then at the new one after the fade.
        for (std::size_t i = change - 1000; i < change; ++i)
            ASSERT_NEAR(out[i], in[i - static_cast<std::size_t>(c.from)], 1e-5) << c.name << i;
        for (std::size_t i = change + Block; i < change + 4 * Block; ++i)
            ASSERT_NEAR(out[i], in[i - static_cast<std::size_t>(c.to)], 1e-5) << c.name << i;
        const double cut = std::fabs(in[change - static_cast<std::size_t>(c.to)] -
                                     in[change - 1 - static_cast<std::size_t>(c.from)]);
        ASSERT_GT(cut, 10.0 * bound) << c.name << ": a cut here would be a click";
        double worst = 0.0;
        for (std::size_t i = change - Block; i < change + 4 * Block; ++i)
            worst = std::max(worst, static_cast<double>(std::fabs(out[i] - out[i - 1])));
        EXPECT_LE(worst, bound * 1.001) << c.name;
    }
}

// Within the limits the read glides, over a tenth of a second rather than one block: a slight
// change of pitch, no jump either, and the new delay is reached.
TEST(DelayLine, ASmallChangeGlidesOverATenthOfASecond) {
    const double amp = 0.5, freq = 220.0;
    const std::size_t change = 200 * Block;
    const auto in = sine(freq, Rate, change + 40 * Block, amp);
    const double own_step = amp * 2.0 * std::sin(std::numbers::pi * freq / Rate);
    LineRig rig;
    rig.set_time(0.75);
    std::vector<int> delays;
    std::map<std::size_t, std::function<void()>> at = {
        {change, [&] { rig.set_time(0.77); }}}; // 441 samples more
    // What each block read at: the delay a block settles on is current from the next one.
    for (std::size_t b = change + 2 * Block; b < change + 30 * Block; b += Block)
        at[b] = [&] { delays.push_back(rig.line.current_delay()); };
    const auto out = rig.run(in, at);
    ASSERT_EQ(delay_move(16538, 16979, DelayLine::MaxGlideSpeed), DelayMove::Glide);
    // 441 samples over 4410: read speed about 0.9 throughout, never the 1 - 441/256 (backwards)
    // one block would take.
    const double speed = 1.0 - 441.0 / (TimeGlideSeconds * Rate);
    double worst = 0.0;
    for (std::size_t i = change + Block + 1; i < change + 17 * Block; ++i)
        worst = std::max(worst, static_cast<double>(std::fabs(out[i] - out[i - 1])));
    EXPECT_LE(worst, own_step * speed * 1.03);
    EXPECT_GE(worst, own_step * speed * 0.97);
    // The delay moves a little every block, by at most what 0.1 s asks.
    for (std::size_t k = 1; k < delays.size(); ++k) {
        EXPECT_GE(delays[k], delays[k - 1]) << k;
        EXPECT_LE(delays[k] - delays[k - 1], 27) << k;
    }
    EXPECT_GT(delays.front(), 16538);
    EXPECT_EQ(delays.back(), 16979);
    for (std::size_t i = change + 20 * Block; i < change + 24 * Block; ++i)
        ASSERT_NEAR(out[i], in[i - 16979], 1e-5) << i;
}

} // namespace
