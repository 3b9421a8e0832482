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
            const double attack = t < 0.005 ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / 0.005)
                                            : 1.0;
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

double peak(const Stereo& x, double from, double to) {
    const auto a = static_cast<std::size_t>(from * Rate);
    const auto b = std::min(x[0].size(), static_cast<std::size_t>(to * Rate));
    double m = 0.0;
    for (const auto& ch : x)
        for (std::size_t i = a; i < b; ++i)
            m = std::max(m, static_cast<double>(std::fabs(ch[i])));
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

// A 10-second morph between two contrasting memories adds no click: the largest
// sample-to-sample step of the output while it runs stays within the largest step either
// memory makes on its own from the same input.
TEST(PresetMorphSound, ATenSecondMorphStaysWithinTheMemoriesOwnSteps) {
    struct Pair {
        int from, to;
    };
    // Clean Quarter to Grit Fold (filter, distortion type and level), Dotted Dub to Ping-Pong
    // 8th (a second line, wide panning, filter off), Wide Taps to Ambient Wash.
    const Pair pairs[] = {{0, 5}, {1, 2}, {6, 7}};
    constexpr double Start = 2.0, Fade = 10.0, Length = 14.0;
    // The morph's output is its own signal, not a copy of either memory's, so its steps can
    // land a little differently: 5 % leeway, well below the several-fold jump a click makes.
    constexpr double Margin = 1.05;
    offline::MorphRenderer renderer(Rate);
    for (const Pair& p : pairs) {
        for (const bool centred : {true, false}) {
            const Stereo in = plucks(Length, centred);
            renderer.set_fade_time(0.0);
            renderer.load_memory(p.from);
            const Stereo alone_from = renderer.render(in, -1, -1.0);
            renderer.load_memory(p.to);
            const Stereo alone_to = renderer.render(in, -1, -1.0);
            renderer.set_fade_time(Fade);
            renderer.load_memory(p.from);
            const Stereo morph = renderer.render(in, p.to, Start);
            EXPECT_EQ(renderer.get_morph_steps(), 100);

            const double a = largest_step(alone_from, Start, Start + Fade);
            const double b = largest_step(alone_to, Start, Start + Fade);
            const double m = largest_step(morph, Start, Start + Fade);
            std::printf("memory %d -> %d, %s phrase: largest step during the morph %.4f; "
                        "alone %.4f and %.4f; peaks %.3f / %.3f / %.3f\n",
                        p.from + 1, p.to + 1, centred ? "centred mono" : "wide stereo", m, a,
                        b, peak(morph, Start, Start + Fade), peak(alone_from, Start, Start + Fade),
                        peak(alone_to, Start, Start + Fade));
            EXPECT_LE(m, std::max(a, b) * Margin)
                << "memory " << p.from + 1 << " -> " << p.to + 1
                << (centred ? ", centred" : ", wide");
            EXPECT_GT(m, 0.0);
        }
    }
}
