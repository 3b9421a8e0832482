#include "editor/prog_interpolator.h"
#include "framework/dsp_interface.h"
#include "host/vst2_plugin.h"
#include "morph/morph_renderer.h"
#include "render/demo_phrase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double Rate = 44100.0;

using Stereo = std::vector<std::vector<float>>;

// The demo phrase repeated to `seconds`; centred, both channels carry its mono sum.
Stereo demo_phrase(double seconds, bool centred) {
    const Stereo one = offline::make_demo_phrase(Rate);
    const auto n = static_cast<std::size_t>(seconds * Rate);
    Stereo out(2, std::vector<float>(n));
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = i % one[0].size();
        const float l = one[0][j], r = one[1][j];
        out[0][i] = centred ? 0.5f * (l + r) : l;
        out[1][i] = centred ? 0.5f * (l + r) : r;
    }
    return out;
}

// Plucked tones with soft onsets, one every 0.4 s: nothing in the input jumps, so the largest
// step of the output is the echoes' own, and a click the plug-in makes stands out. Centred,
// both channels carry every tone; wide, the tones go left, right and centre in turn.
Stereo plucks(double seconds, bool centred) {
    const double pitches[] = {220.0, 330.0, 440.0, 587.3, 164.8, 392.0};
    const auto n = static_cast<std::size_t>(seconds * Rate);
    Stereo out(2, std::vector<float>(n, 0.0f));
    const auto spacing = static_cast<std::size_t>(0.4 * Rate);
    for (std::size_t note = 0; note * spacing < n; ++note) {
        const double f = pitches[note % 6];
        const double gl = centred ? 1.0 : (note % 3 == 1 ? 0.15 : 1.0);
        const double gr = centred ? 1.0 : (note % 3 == 0 ? 0.15 : 1.0);
        for (std::size_t i = 0; i < static_cast<std::size_t>(1.2 * Rate); ++i) {
            const std::size_t at = note * spacing + i;
            if (at >= n) break;
            const double t = static_cast<double>(i) / Rate;
            const double attack =
                t < 0.005 ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / 0.005) : 1.0;
            const double v =
                0.5 * attack * std::exp(-t / 0.2) * std::sin(2.0 * std::numbers::pi * f * t);
            out[0][at] += static_cast<float>(gl * v);
            out[1][at] += static_cast<float>(gr * v);
        }
    }
    return out;
}

// The largest sample-to-sample step of either channel between two times.
double largest_step(const Stereo& x, double from, double to) {
    const auto a = static_cast<std::size_t>(std::max(1.0, from * Rate));
    const auto b = std::min(x[0].size(), static_cast<std::size_t>(to * Rate));
    double m = 0.0;
    for (const auto& ch : x)
        for (std::size_t i = a; i < b; ++i)
            m = std::max(m, static_cast<double>(std::fabs(ch[i] - ch[i - 1])));
    return m;
}

} // namespace

// Every morph step is a program load at the morph's priority: the plug-in takes the values,
// tells the host of each as automation, and keeps host automation and MIDI off the parameters
// for half a second after each step, while a user change still passes.
TEST(PresetMorphPlugin, EachStepIsAProgramLoadAtMorphPriority) {
    offline::MorphRenderer renderer(Rate);
    zevu::Vst2Plugin& plugin = renderer.use_plugin();
    renderer.set_fade_time(10.0);
    renderer.load_memory(0);
    // 2 s of input; the morph to memory 6 starts at 1 s and is ticked at 1.1 ... 2.0 s.
    renderer.render(demo_phrase(2.05, true), 5, 1.0);
    EXPECT_EQ(renderer.get_morph_steps(), 10);
    // Each step tells the host of every parameter, as automation.
    EXPECT_EQ(renderer.get_automation_count(), 10 * plugin.use_algo()->get_nbr_params());
    const zevu::ProgramSlot& from = renderer.use_manager().use_memories().use_program(0);
    const zevu::ProgramSlot& to = renderer.use_manager().use_memories().use_program(5);
    int moved = 0;
    for (int k = 2; k < to.get_nbr_params(); ++k) {
        if (from.get_param(k) == to.get_param(k)) continue;
        ++moved;
        // At 2.0 s the morph is a tenth of the way.
        const double expected = from.get_param(k) + (to.get_param(k) - from.get_param(k)) * 0.1;
        EXPECT_NEAR(plugin.get_parameter(k), expected, 1e-5) << "parameter " << k;
        EXPECT_FALSE(plugin.change_param(k, 0.5f, zevu::PluginCmdInterface::PriorityHost)) << k;
        EXPECT_FALSE(plugin.change_param(k, 0.5f, zevu::PluginCmdInterface::PriorityMidi)) << k;
    }
    EXPECT_GT(moved, 3);
    EXPECT_TRUE(plugin.change_param(10, 0.5f, zevu::PluginCmdInterface::PriorityUser));
    EXPECT_TRUE(renderer.use_manager().use_memory_listener(5).get_timer_id() >= 0);
}

namespace {

struct MorphFigures {
    double morph, alone_from, alone_to;
    int steps;
};

// The largest sample-to-sample step while a 10-second morph from memory `from` to memory `to`
// runs, and over the same stretch with each memory alone on the same input.
MorphFigures measure(offline::MorphRenderer& renderer, int from, int to, const Stereo& in) {
    constexpr double Start = 2.0, Fade = 10.0;
    renderer.set_fade_time(0.0);
    renderer.load_memory(from);
    const Stereo alone_from = renderer.render(in, -1, -1.0);
    renderer.load_memory(to);
    const Stereo alone_to = renderer.render(in, -1, -1.0);
    renderer.set_fade_time(Fade);
    renderer.load_memory(from);
    const Stereo morph = renderer.render(in, to, Start);
    return {largest_step(morph, Start, Start + Fade), largest_step(alone_from, Start, Start + Fade),
            largest_step(alone_to, Start, Start + Fade), renderer.get_morph_steps()};
}

struct Pair {
    int from, to;
};
// Clean Quarter to Grit Fold (delay time, filter and distortion), Dotted Dub to Ping-Pong 8th
// (delay time, a pan LFO, filter and distortion), Wide Taps to Ambient Wash (taps, second
// line, filters, times).
constexpr Pair contrasting[] = {{0, 5}, {1, 2}, {6, 7}};
// The morph's output is its own signal, not a copy of either memory's, so its steps can land
// a little differently: 5 % leeway, well below the jump a click makes (the faults below come
// out at 38 % to 170 %).
constexpr double Margin = 1.05;
constexpr double Length = 14.0;

void report(const Pair& p, bool centred, const MorphFigures& f) {
    std::printf("memory %d -> %d, %s phrase: largest step during the morph %.4f; alone %.4f "
                "and %.4f (%+.0f %%)\n",
                p.from + 1, p.to + 1, centred ? "centred mono" : "wide stereo", f.morph,
                f.alone_from, f.alone_to,
                100.0 * (f.morph / std::max(f.alone_from, f.alone_to) - 1.0));
}

bool is_switch_or_time(zevu::DspInterface& algo, int k) {
    char name[64] = {};
    algo.use_param(k)->get_name(name, sizeof name);
    const std::string n = name;
    return k == 0 || algo.use_param(k)->is_discrete() || n.ends_with(" time");
}

} // namespace

// What the morph itself is answerable for: with the switches and the times held, every other
// parameter (levels, pans, feedback, cutoffs, distortion, LFO depths) of two contrasting
// memories glides over 10 s, one program load per 0.1 s tick, and the output never steps
// further than either memory's own output does.
TEST(PresetMorphSound, GlidingTheContinuousParametersAddsNoClick) {
    offline::MorphRenderer renderer(Rate);
    zevu::BankManager& memories = renderer.use_manager().use_memories();
    zevu::DspInterface& algo = *renderer.use_plugin().use_algo();
    for (const Pair& p : contrasting) {
        // The target takes the other memory's values except for the switches and times.
        const zevu::BankManager kept = memories;
        zevu::ProgramSlot target = memories.use_program(p.to);
        int glides = 0;
        for (int k = 0; k < target.get_nbr_params(); ++k) {
            if (is_switch_or_time(algo, k))
                target.set_param(k, memories.use_program(p.from).get_param(k));
            else
                glides += target.get_param(k) != memories.use_program(p.from).get_param(k);
        }
        ASSERT_GE(glides, 3);
        memories.set_program(p.to, target);
        for (const bool centred : {true, false}) {
            const MorphFigures f = measure(renderer, p.from, p.to, plucks(Length, centred));
            report(p, centred, f);
            EXPECT_EQ(f.steps, 100);
            EXPECT_GT(f.morph, 0.0);
            EXPECT_LE(f.morph, std::max(f.alone_from, f.alone_to) * Margin)
                << "memory " << p.from + 1 << " -> " << p.to + 1
                << (centred ? ", centred" : ", wide");
        }
        memories = kept;
    }
}

namespace {

// The largest step over the morph's stretch of the sounds a morph passes through, each held
// alone: the programs the editor's blend makes at every fortieth of the way.
double largest_step_along_the_way(offline::MorphRenderer& renderer, int from, int to,
                                  const Stereo& in) {
    constexpr double Start = 2.0, Fade = 10.0;
    constexpr int Spare = 3; // a memory no pair uses
    constexpr int Steps = 40;
    zevu::BankManager& memories = renderer.use_manager().use_memories();
    const zevu::ProgramSlot kept = memories.use_program(Spare);
    ProgInterpolator blend;
    double m = 0.0;
    renderer.set_fade_time(0.0);
    for (int k = 1; k < Steps; ++k) {
        zevu::ProgramSlot between;
        blend.interpolate(between, memories.use_program(from), memories.use_program(to),
                          static_cast<double>(k) / Steps);
        memories.set_program(Spare, between);
        renderer.load_memory(Spare);
        m = std::max(m, largest_step(renderer.render(in, -1, -1.0), Start, Start + Fade));
    }
    memories.set_program(Spare, kept);
    return m;
}

} // namespace

// The whole morph between contrasting factory memories: the second line switched on by the
// Flags at the first tick, the filter type gliding through the types between the two
// memories', the delay times moved 0.1 s at a time, and everything else gliding. A morph
// passes through sounds of its own: with the delay times between the two memories' the echoes
// fall on the plucks at other phases, and the largest step of a program held part of the way
// can be larger than either memory's (memory 1 -> 6 with only D1 time moved: 0.0458 and 0.0497
// at the ends, 0.0567 held at 0.7375 of the time's normalized range). So the morph is held
// against every fortieth of the way, the two memories included. Two things the held programs
// cannot show take 8 % leeway rather than 5 %: a moving delay plays its echoes faster (2.5 %
// a pass for memory 1 -> 6's D1 time), and the peaks fall between the fortieths (D1 time held
// at 0.7350 and 0.7375 gives 0.0471 and 0.0567). Memory 1 -> 6 comes out at +5 %; the faults
// this test was written for came out at +19 % (1 -> 6), +190 % (2 -> 3) and +41 % (7 -> 8)
// against the same reference.
constexpr double AlongTheWayMargin = 1.08;

TEST(PresetMorphSound, ATenSecondMorphBetweenFactoryMemoriesAddsNoClick) {
    offline::MorphRenderer renderer(Rate);
    for (const Pair& p : contrasting) {
        for (const bool centred : {true, false}) {
            const Stereo in = plucks(Length, centred);
            const MorphFigures f = measure(renderer, p.from, p.to, in);
            report(p, centred, f);
            const double along = largest_step_along_the_way(renderer, p.from, p.to, in);
            const double held = std::max({f.alone_from, f.alone_to, along});
            std::printf("  held along the way %.4f (%+.0f %%)\n", along,
                        100.0 * (f.morph / held - 1.0));
            EXPECT_EQ(f.steps, 100);
            EXPECT_LE(f.morph, held * AlongTheWayMargin)
                << "memory " << p.from + 1 << " -> " << p.to + 1
                << (centred ? ", centred" : ", wide");
        }
    }
}
