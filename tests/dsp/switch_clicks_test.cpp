#include "support/algo_rig.h"
#include "support/signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace testing_support;

// Every switch a musician automates, thrown while a steady 440 Hz tone plays. A click is a
// sudden bend in the waveform: the output's second difference, here against the local level.
// From the switch on it must stay within what the tone itself shows through the settings
// before and after, held.

namespace {

constexpr std::size_t Rate = 44100;
constexpr std::size_t Switch = Rate + 77; // mid-block, the lines full of sound
constexpr std::size_t Length = Switch + 2 * Rate;

using Stereo = std::vector<std::vector<float>>;
using Setup = std::function<void(AlgoRig&)>;

constexpr double Tone = 440.0;

// The output's sharpest bend from `from` to the end, over both channels, against what a sine
// of the tone's frequency bends at the local peak level: a steady tone, whatever its level or
// phase, gives 1; a step gives far more. Silence (below -80 dB) is not judged.
double sharpest_bend(const Stereo& x, std::size_t from) {
    const double k = 4.0 * std::pow(std::sin(3.14159265358979 * Tone / Rate), 2.0);
    const std::size_t around = 2 * Rate / static_cast<std::size_t>(Tone); // two periods
    double worst = 0.0;
    for (const auto& ch : x)
        for (std::size_t i = std::max<std::size_t>(from, 2); i < ch.size(); ++i) {
            const std::size_t lo = i > around ? i - around : 0;
            const std::size_t hi = std::min(ch.size(), i + around);
            double peak = 0.0;
            for (std::size_t j = lo; j < hi; ++j)
                peak = std::max(peak, static_cast<double>(std::fabs(ch[j])));
            if (peak < 1e-4) continue;
            const double bend = std::fabs(ch[i] - 2.0f * ch[i - 1] + ch[i - 2]);
            worst = std::max(worst, bend / (k * peak));
        }
    return worst;
}

Stereo render(const Setup& setup, const Setup& change, const Setup& earlier = {}) {
    AlgoRig rig;
    setup(rig);
    auto in = sine(Tone, Rate, Length, 0.3);
    // The tone comes in gently: an abrupt start would click, and a held loop would keep
    // that click's echo.
    const std::size_t fade_in = Rate / 50;
    for (std::size_t i = 0; i < fade_in; ++i)
        in[i] *= static_cast<float>(0.5 - 0.5 * std::cos(3.14159265358979 * i / fade_in));
    std::map<std::size_t, std::function<void()>> at;
    if (earlier) at[Switch - Rate / 2] = [&] { earlier(rig); };
    if (change) at[Switch] = [&] { change(rig); };
    return rig.run(in, in, 512, at);
}

struct SwitchCase {
    const char* name;
    Setup base;   // everything the case needs besides the switch
    Setup before; // the switch's first state
    Setup after;  // its second state
    // A held loop has no steady state of its own to compare with: it plays whatever it
    // caught. The tone through the first state is the bound then.
    bool after_holds_a_state = true;
    Setup earlier = {}; // half a second before the switch, when set
};

Setup both(Setup a, Setup b) {
    return [a, b](AlgoRig& r) {
        a(r);
        b(r);
    };
}

Setup set(const char* name, double value) {
    return [name, value](AlgoRig& r) { r.set(name, value); };
}

Setup none() {
    return [](AlgoRig&) {};
}

// A resonant filter on line 1, a short echo with little feedback.
Setup filtered_line() {
    return [](AlgoRig& r) {
        r.set("D1 filt cutoff", 1000.0);
        r.set("D1 filt reso", 2.0);
        r.set("D1 fdbk", 0.3);
    };
}

// Two lines panned apart, so each is heard.
Setup two_lines_apart() {
    return [](AlgoRig& r) {
        r.set("D1 pan", -1.0);
        r.set("D2 pan", 1.0);
        r.set("D2 time", 0.5);
        r.set("D2 fdbk", 0.5);
    };
}

// The direct sound's level swept by an oscillator, one beat long, half deep.
Setup swept_direct() {
    return [](AlgoRig& r) {
        r.set_text("Tap 1 level LFO per", "1");
        r.set_text("Tap 1 level LFO depth", "50");
    };
}

} // namespace

TEST(SwitchClicks, NoSwitchBendsTheToneMoreThanTheToneItself) {
    const SwitchCase cases[] = {
        {"filter resonator to low-pass", filtered_line(), set("D1 filt type", 2),
         set("D1 filt type", 0)},
        {"filter low-pass to high-pass", filtered_line(), set("D1 filt type", 0),
         set("D1 filt type", 1)},
        {"filter high-pass to band-pass", filtered_line(), set("D1 filt type", 1),
         set("D1 filt type", 3)},
        {"second line on", two_lines_apart(), set("Flags", 64), set("Flags", 96)},
        {"second line off", two_lines_apart(), set("Flags", 96), set("Flags", 64)},
        {"sustain on", none(), set("Flags", 64), set("Flags", 80), false},
        {"sustain off", none(), set("Flags", 64), set("Flags", 64), false, set("Flags", 80)},
        {"direct level waveform sine to square", swept_direct(), set("Tap 1 level LFO WF", 0),
         set("Tap 1 level LFO WF", 3)},
        {"direct level waveform square to saw", swept_direct(), set("Tap 1 level LFO WF", 3),
         set("Tap 1 level LFO WF", 1)},
    };
    for (const SwitchCase& c : cases) {
        const Stereo switched = render(both(c.base, c.before), c.after, c.earlier);
        double held = sharpest_bend(render(both(c.base, c.before), {}), Switch);
        if (c.after_holds_a_state)
            held = std::max(held, sharpest_bend(render(both(c.base, c.after), {}), Switch));
        const double bend = sharpest_bend(switched, Switch);
        std::fprintf(stderr, "%-40s switched %.5f  held %.5f  ratio %.2f\n", c.name, bend, held,
                     bend / held);
        EXPECT_LE(bend, held * 1.05) << c.name;
    }
}
