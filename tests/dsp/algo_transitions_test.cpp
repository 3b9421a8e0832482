#include "support/algo_rig.h"
#include "support/signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace testing_support;

// Changes that move the sound from one state to another while it plays: switching the second
// line, changing a filter type, moving a delay time in steps. Each is rendered through the
// whole algorithm on a steady tone and held against the same tone through the old state and
// the new state without the change: the change must not step further than those do.

namespace {

constexpr std::size_t Rate = 44100;
constexpr std::size_t Change = Rate; // one second in, the lines full of sound

using Stereo = std::vector<std::vector<float>>;
using RigSetup = std::function<void(AlgoRig&)>;

double largest_step(const Stereo& x, std::size_t from, std::size_t to) {
    double m = 0.0;
    for (const auto& ch : x)
        for (std::size_t i = from; i < std::min(to, ch.size()); ++i)
            m = std::max(m, static_cast<double>(std::fabs(ch[i] - ch[i - 1])));
    return m;
}

// A centred tone (220 Hz unless said) through a rig set up by `setup`; `changes` act at their
// frames.
Stereo render(const RigSetup& setup, const std::map<std::size_t, std::function<void()>>& changes,
              AlgoRig& rig, std::size_t n, double freq = 220.0) {
    setup(rig);
    const auto in = sine(freq, Rate, n, 0.3);
    return rig.run(in, in, 512, changes);
}

Stereo render_held(const RigSetup& setup, std::size_t n, double freq = 220.0) {
    AlgoRig rig;
    return render(setup, {}, rig, n, freq);
}

// Line 1 on the left, line 2 on the right (0.5 beat, 60 % feedback), no cross-feedback: in one
// line mode the right output is the input alone, and line 2 is what it adds.
void left_and_right_lines(AlgoRig& rig, int flags) {
    rig.set("Flags", flags);
    rig.set("D1 pan", -1.0);
    rig.set("D2 pan", 1.0);
    rig.set("D2 time", 0.5);
    rig.set("D2 fdbk", 0.6);
}

struct LineSwitchCase {
    const char* name;
    int before, after; // Flags
};

TEST(AlgoTransitions, TheSecondLineFadesInAndOut) {
    const LineSwitchCase cases[] = {{"switched on", 64, 96}, {"switched off", 96, 64}};
    const std::size_t line2 = 11025; // 0.5 beat at 120 BPM
    const std::size_t n = Change + line2 + Rate;
    for (const LineSwitchCase& c : cases) {
        const RigSetup before = [&](AlgoRig& r) { left_and_right_lines(r, c.before); };
        const RigSetup after = [&](AlgoRig& r) { left_and_right_lines(r, c.after); };
        AlgoRig rig;
        const Stereo out = render(before, {{Change, [&] { rig.set("Flags", c.after); }}}, rig, n);
        const Stereo old_only = render_held(before, n);
        const Stereo new_only = render_held(after, n);
        // Past the point where line 2 returns what was written at the switch.
        const std::size_t end = Change + line2 + 4096;
        const double held =
            std::max(largest_step(old_only, Change, end), largest_step(new_only, Change, end));
        // The fade's slope adds at most the line's level over the fade's 1024 samples.
        EXPECT_LE(largest_step(out, Change, end), held * 1.02) << c.name;

        // Line 2 is what the right output adds to the input.
        const auto in = sine(220.0, Rate, n, 0.3);
        std::vector<float> line2_part(n);
        for (std::size_t i = 0; i < n; ++i)
            line2_part[i] = out[1][i] - in[i];
        const double late = rms(line2_part.data() + n - Rate / 2, Rate / 2);
        if (c.after == 96) {
            EXPECT_GT(late, 0.1) << c.name << ": line 2 is heard";
        } else {
            EXPECT_EQ(late, 0.0) << c.name << ": line 2 is silent";
            EXPECT_FALSE(rig.algo->matrix().line2_runs_next()) << c.name;
        }
    }
}

struct TypeCase {
    const char* name;
    double from, to;
};

TEST(AlgoTransitions, AFilterTypeChangeDoesNotClick) {
    const TypeCase cases[] = {
        {"low-pass to high-pass", 0, 1},
        {"high-pass to resonator", 1, 2},
        {"resonator to band-pass", 2, 3},
        {"band-pass to low-pass", 3, 0},
    };
    const std::size_t n = Change + 2 * Rate;
    for (const TypeCase& c : cases) {
        auto setup = [](double type) {
            return [type](AlgoRig& r) {
                r.set("D1 filt type", type);
                r.set("D1 filt cutoff", 1000.0);
                r.set("D1 filt reso", 2.0);
                // Little comes round the loop: the ring holds the input, not a comb of echoes
                // that differs between the types.
                r.set("D1 fdbk", 0.02);
                r.set("Predly lvl", 0.0); // the line alone
            };
        };
        // Above the cutoff, where every pair of responses differs in level and phase.
        constexpr double Tone = 1500.0;
        AlgoRig rig;
        const Stereo out =
            render(setup(c.from), {{Change, [&] { rig.set("D1 filt type", c.to); }}}, rig, n, Tone);
        const Stereo old_only = render_held(setup(c.from), n, Tone);
        const Stereo new_only = render_held(setup(c.to), n, Tone);
        const std::size_t end = Change + 16538 + 4096; // past the first echo after the change
        const double held =
            std::max(largest_step(old_only, Change, end), largest_step(new_only, Change, end));
        // After the change the filter works on a ring the old type's loop filled, up to 4 % of
        // it: 5 % leeway.
        EXPECT_LE(largest_step(out, Change, end), held * 1.05) << c.name;
        // The new response, with what the old one left in the loop died away.
        EXPECT_EQ(rig.algo->line(0).filter().type(), static_cast<int>(c.to)) << c.name;
        EXPECT_FALSE(rig.algo->line(0).filter().is_changing_type()) << c.name;
        std::vector<float> diff(Rate / 4);
        for (std::size_t i = 0; i < diff.size(); ++i)
            diff[i] = out[0][n - diff.size() + i] - new_only[0][n - diff.size() + i];
        EXPECT_LT(rms(diff.data(), diff.size()),
                  0.01 * rms(new_only[0].data() + n - diff.size(), diff.size()))
            << c.name;
    }
}

struct TimeStepCase {
    const char* name;
    const char* time; // the parameter moved
    double to;        // beats, from 0.75 in 20 steps: a step shrinks the delay by what one
                      // control block would glide through (within 256 for a line, 64 for a tap)
    RigSetup setup;   // the rest of the setting, making that delay the one heard
    std::function<int(Algo&)> delay;
};

// A delay time moved in small steps every 0.1 s, as a morph, automation or a knob does, glides
// on continuously: the tone's pitch bends slightly, never by the whole step within one block.
TEST(AlgoTransitions, DelayTimeStepsGlide) {
    const TimeStepCase cases[] = {
        {"line 1", "D1 time", 0.65, // 16538 to 14333 samples, 110 a step
         [](AlgoRig& r) {
             r.set("D1 fdbk", 0.1);
             r.set("Predly lvl", 0.0); // the line alone
         },
         [](Algo& a) { return a.line(0).current_delay(); }},
        {"tap 2", "Tap 2 time", 0.70, // 16538 to 15435 samples, 55 a step
         [](AlgoRig& r) {
             r.set("Tap 1 level", 0.0);
             r.set("Tap 2 level", 1.0);
             r.set("D1 fdbk", 0.0); // the tap alone
         },
         [](Algo& a) { return a.taps().tap(1).target_delay(); }},
    };
    constexpr int Steps = 20;
    constexpr double From = 0.75;
    const std::size_t every = Rate / 10;
    const std::size_t n = Change + (Steps + 2) * every;
    for (const TimeStepCase& c : cases) {
        auto time_at = [&](int k) { return From + (c.to - From) * k / Steps; };
        auto setup = [&](double beats) {
            return [&c, beats](AlgoRig& r) {
                c.setup(r);
                r.set(c.time, beats);
            };
        };
        AlgoRig rig;
        std::map<std::size_t, std::function<void()>> steps;
        for (int k = 1; k <= Steps; ++k)
            steps[Change + static_cast<std::size_t>(k - 1) * every] = [&, k] {
                rig.set(c.time, time_at(k));
            };
        const Stereo out = render(setup(From), steps, rig, n);
        // The tone through each of the times the steps pass, held: what the line's own comb
        // ripple makes of the tone.
        double held = 0.0;
        for (int k = 0; k <= Steps; ++k)
            held = std::max(held, largest_step(render_held(setup(time_at(k)), n), Change, n));
        // Moving 110 samples in 0.1 s plays 2.5 % faster, and the tone's steps grow as much; in
        // one block it would play 43 % faster (a tap 21 %).
        EXPECT_LE(largest_step(out, Change, n), held * 1.03) << c.name;
        // 0.65 beat, give or take the parameter's rounding.
        EXPECT_NEAR(c.delay(*rig.algo), c.to * 0.5 * Rate, 1.0) << c.name;
    }
}

} // namespace
