// The idle state: after a long silence the effect stops computing its rings and stages but
// keeps its control grid, LFOs and glides running, so what follows the silence sounds as if
// every sample had been processed.
#include "dsp/silence_scan.h"
#include "heavy_patch_algo.h"
#include "support/algo_rig.h"
#include "support/signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

void heavy(AlgoRig& rig) {
    if (!apply_heavy_patch(*rig.algo)) throw std::runtime_error("the heavy patch does not apply");
}

struct Patch {
    const char* name;
    std::function<void(AlgoRig&)> set;
    // Changed late in the silence, while the effect idles.
    std::vector<std::pair<const char*, const char*>> during;
};

const Patch Patches[] = {
    {"defaults", [](AlgoRig&) {}, {}},
    {"heavy patch, tempo and times moved in the silence",
     heavy,
     {{"Tempo", "97"}, {"D1 time", "1/8"}, {"Tap 3 time", "1/16"}}},
    // A resonant low-pass at its lowest cutoff keeps its anti-denormal offset as the largest
    // standing output.
    {"low resonant filter",
     [](AlgoRig& r) {
         r.param("D1 filt type")->change_normalized(0.0f); // low-pass
         r.set_text("D1 filt cutoff", "40");
         r.set_text("D1 filt reso", "24");
         r.set_text("D1 fdbk", "5");
     },
     {{"D1 filt cutoff", "2000"}}},
};

// Noise, then about `silence` seconds of silence, then noise again; answers where the sound
// comes back, 300 frames into a host block (so inside a control block).
std::vector<float> source(double rate, double silence, int seed, std::size_t& sound_at) {
    const auto n1 = static_cast<std::size_t>(rate), n2 = static_cast<std::size_t>(rate * 2);
    const auto gap = static_cast<std::size_t>(silence * rate) / 512 * 512 + 300;
    std::vector<float> v = noise(n1, seed);
    v.resize(n1 + gap, 0.0f);
    sound_at = v.size();
    const std::vector<float> more = noise(n2, seed + 10);
    v.insert(v.end(), more.begin(), more.end());
    for (float& x : v)
        x *= 0.5f;
    return v;
}

} // namespace

// The same render with the silence made of exact zeros (which lets the effect idle) and of
// 1e-30 (which never counts as silence, so every sample is processed; what it adds to the
// sound is far below 1e-12): after a minute of silence the two match within 1e-12 from the
// first sample of sound on, and the idling one was idle late in the silence and silent.
TEST(AlgoIdle, AfterAMinuteOfSilenceTheOutputMatchesProcessingEverySample) {
    for (const double rate : {44100.0, 96000.0})
        for (const Patch& patch : Patches) {
            SCOPED_TRACE(std::string(patch.name) + " at " + std::to_string(int(rate)));
            std::size_t at = 0;
            const std::vector<float> l = source(rate, 60.0, 1, at), r = source(rate, 60.0, 2, at);
            std::vector<float> tl = l, tr = r;
            for (std::size_t i = 0; i < at; ++i)
                if (tl[i] == 0.0f) tl[i] = 1e-30f;
            AlgoRig idling(static_cast<float>(rate)), busy(static_cast<float>(rate));
            const std::size_t late = at - static_cast<std::size_t>(3 * rate);
            bool idle_late = false, idle_after = true;
            std::map<std::size_t, std::function<void()>> idle_at, busy_at;
            for (AlgoRig* rig : {&idling, &busy}) {
                patch.set(*rig);
                auto& at_frame = rig == &idling ? idle_at : busy_at;
                at_frame[late] = [rig, &patch, &idle_late, &idling] {
                    if (rig == &idling) idle_late = idling.algo->idle();
                    for (const auto& [name, text] : patch.during)
                        rig->set_text(name, text);
                };
                at_frame[at + 512] = [rig, &idle_after, &idling] {
                    if (rig == &idling) idle_after = idling.algo->idle();
                };
            }
            const auto quiet = idling.run(l, r, 512, idle_at);
            const auto full = busy.run(tl, tr, 512, busy_at);
            EXPECT_TRUE(idle_late);
            EXPECT_FALSE(idle_after);
            double worst = 0.0, before = 0.0, after = 0.0;
            for (int c = 0; c < 2; ++c)
                for (std::size_t i = 0; i < quiet[c].size(); ++i) {
                    worst = std::max(worst, std::fabs(double(quiet[c][i]) - full[c][i]));
                    if (i >= late && i < at)
                        before = std::max(before, std::fabs(double(quiet[c][i])));
                    if (i >= at) after = std::max(after, std::fabs(double(full[c][i])));
                }
            EXPECT_LE(worst, 1e-12);
            EXPECT_EQ(before, 0.0) << "an idle effect is silent";
            // The sound came back at once: the direct sound at its first sample.
            EXPECT_NE(quiet[0][at], 0.0f);
            EXPECT_GT(after, 0.1);
        }
}

// What wakes an idle effect: any finite non-zero sample, however small, in either channel, at
// any place of a host block; zeros of either sign and non-finite samples count as silence.
TEST(AlgoIdle, FirstSoundIsFoundWhereverItFalls) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float denormal = std::numeric_limits<float>::denorm_min();
    const struct {
        float value;
        bool sounds;
    } cases[] = {{-0.0f, false},  {inf, false},
                 {-inf, false},   {nan, false},
                 {-nan, false},   {denormal, true},
                 {-1e-30f, true}, {std::numeric_limits<float>::max(), true}};
    for (const auto& c : cases)
        for (int channel = 0; channel < 2; ++channel)
            for (int at : {0, 5, 15, 16, 17, 47, 99}) {
                std::vector<float> l(100, 0.0f), r(100, 0.0f);
                (channel == 0 ? l : r)[static_cast<std::size_t>(at)] = c.value;
                EXPECT_EQ(first_sound(l.data(), r.data(), 100), c.sounds ? at : 100)
                    << c.value << " in channel " << channel << " at " << at;
                EXPECT_EQ(first_sound(l.data(), r.data(), at), at) << "before it";
            }
}
