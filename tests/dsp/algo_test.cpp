#include "dsp/delay_move.h"
#include "framework/time_unit_converter.h"
#include "presets/program_slot.h"
#include "support/algo_rig.h"
#include "support/signal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace testing_support;

namespace {

constexpr int Echo = 16538; // 0.75 beat at 120 BPM and 44.1 kHz

std::vector<float> impulse(std::size_t n, std::size_t at = 0) {
    std::vector<float> v(n, 0.0f);
    v[at] = 1.0f;
    return v;
}

TEST(Algo, FreshInstancePassesTheInputAndEchoesEveryThreeQuarterBeats) {
    AlgoRig rig;
    const std::size_t n = 5 * Echo + 100;
    const auto out = rig.run(impulse(n), std::vector<float>(n, 0.0f), 512);
    EXPECT_FLOAT_EQ(out[0][0], 1.0f); // tap 1: time 0, 0 dB, centre
    EXPECT_FLOAT_EQ(out[1][0], 0.0f);
    float expected = 0.25f; // level 1 x centre pan 0.5 x feedback 0.5
    for (int k = 1; k <= 4; ++k, expected *= 0.5f) {
        EXPECT_FLOAT_EQ(out[0][static_cast<std::size_t>(k * Echo)], expected) << "echo " << k;
        EXPECT_FLOAT_EQ(out[1][static_cast<std::size_t>(k * Echo)], expected) << "echo " << k;
    }
    // Nothing else sounds.
    double rest = 0.0;
    for (std::size_t i = 1; i < n; ++i)
        if (i % Echo != 0) rest += std::fabs(out[0][i]) + std::fabs(out[1][i]);
    EXPECT_EQ(rest, 0.0);
}

// A setting with every kind of movement: LFOs on taps, lines, filters and the distortion, two
// lines, a loop loud enough for the level limiter, and parameter changes during the run.
std::vector<std::vector<float>> busy_render(int block) {
    AlgoRig rig;
    rig.set("Flags", 64 + 32);
    rig.set("Tap 2 level", 0.5);
    rig.set("Tap 2 time", 0.5);
    rig.set("Tap 2 time LFO depth", 0.3);
    rig.set("Tap 2 time LFO WF", 1);
    rig.set("D1 time LFO depth", 0.2);
    rig.set("D1 time LFO per", 0.25);
    rig.set("D2 filt type", 0);
    rig.set("D2 filt cutoff LFO depth", 0.8);
    rig.set("D2 filt cutoff LFO WF", 8);
    rig.set("D1 disto lvl", 0.4);
    rig.set("D2 disto lvl LFO depth", 0.7);
    rig.set("D2 fdbk", 0.9);
    rig.set("Fdbk sep. LFO depth", 0.5);
    const auto l = noise(44100, 3), r = noise(44100, 4);
    std::map<std::size_t, std::function<void()>> at = {
        {5000, [&] { rig.set("D1 time", 0.2); }},
        {12345, [&] { rig.set("D2 filt cutoff", 300); }},
        {20000, [&] { rig.set("Tap 3 level", 1.0); }},
        {30001, [&] { rig.set("D1 disto type", 1.0); }},
    };
    return rig.run(l, r, block, at);
}

TEST(Algo, OutputDoesNotDependOnTheHostBlockSize) {
    const auto reference = busy_render(44100);
    for (int block : {1, 7, 255, 256, 1000}) {
        const auto out = busy_render(block);
        EXPECT_EQ(out[0], reference[0]) << "block " << block;
        EXPECT_EQ(out[1], reference[1]) << "block " << block;
    }
}

TEST(Algo, AddingModeAddsWhatReplacingWrites) {
    AlgoRig a, b;
    const auto l = noise(3000, 5), r = noise(3000, 6);
    const auto replaced = a.run(l, r, 300);
    const auto added = b.run(l, r, 300, {}, true);
    for (std::size_t i = 0; i < l.size(); ++i) {
        ASSERT_FLOAT_EQ(added[0][i], 0.5f + replaced[0][i]);
        ASSERT_FLOAT_EQ(added[1][i], 0.5f + replaced[1][i]);
    }
}

TEST(Algo, LeftOutputCarriesBothChannelsWhenTheRightIsNotConnected) {
    FakeHost stereo_host, mono_host;
    mono_host.right_connected = false;
    AlgoRig stereo(44100.0f, &stereo_host), mono(44100.0f, &mono_host);
    const auto l = noise(40000, 7), r = noise(40000, 8);
    const auto s = stereo.run(l, r, 512);
    const auto m = mono.run(l, r, 512);
    for (std::size_t i = 0; i < l.size(); ++i)
        ASSERT_FLOAT_EQ(m[0][i], s[0][i] + s[1][i]) << i;
}

struct TempoCase {
    float host;
    double used;
};

TEST(Algo, HostTemposAreFoldedIntoSixtyToTwoForty) {
    FakeHost host;
    host.can_tempo = 1.0;
    AlgoRig rig(44100.0f, &host);
    const TempoCase cases[] = {{30, 60}, {500, 125}, {120, 120}, {59, 118}, {241, 120.5}, {15, 60}};
    for (const auto& c : cases) {
        rig.algo->set_tempo(c.host);
        EXPECT_DOUBLE_EQ(rig.algo->use_time_unit_converter()->get_tempo(), c.used) << c.host;
        EXPECT_NEAR(rig.param("Tempo")->get_value(), c.used, 1e-3) << c.host;
    }
}

TEST(Algo, WithoutAHostTempoTheTempoParameterSetsTheTimes) {
    AlgoRig rig;
    rig.set("Tempo", 60);
    const std::size_t n = 2 * 33075 + 10;
    const auto out = rig.run(impulse(n), std::vector<float>(n, 0.0f), 512);
    EXPECT_FLOAT_EQ(out[0][33075], 0.25f); // 0.75 beat at 60 BPM
}

TEST(Algo, ProgramsSkipTheTempoWhenTheHostSuppliesIt) {
    FakeHost host;
    host.can_tempo = 1.0;
    AlgoRig with_host(44100.0f, &host), alone;
    zevu::ProgramSlot slot;
    alone.set("Tempo", 90);
    alone.set("D1 fdbk", 0.8);
    alone.algo->store_program(slot);
    ASSERT_EQ(slot.get_nbr_params(), 121);
    with_host.algo->set_tempo(140);
    with_host.algo->load_program(slot);
    EXPECT_NEAR(with_host.param("Tempo")->get_value(), 140, 1e-3);
    EXPECT_NEAR(with_host.param("D1 fdbk")->get_value(), 0.8, 1e-6);
    AlgoRig other;
    other.algo->load_program(slot);
    EXPECT_NEAR(other.param("Tempo")->get_value(), 90, 1e-3);
}

// A program loaded over other values leaves the algorithm as it leaves a new one: the values
// come from the program's normalized values whatever they were before, so a host's saved state
// sounds the same in a used instance as in a new one.
TEST(Algo, AProgramLoadedOverOtherValuesSoundsAsOnANewInstance) {
    AlgoRig fresh, used;
    zevu::ProgramSlot slot;
    fresh.algo->store_program(slot);
    for (const char* name : {"Predly lvl", "Tap 1 level", "D1 level"})
        used.param(name)->change_normalized(0.3f);
    used.algo->load_program(slot);
    fresh.algo->load_program(slot);
    for (int i = 0; i < fresh.algo->get_nbr_params(); ++i)
        EXPECT_EQ(used.algo->use_param(i)->get_value(), fresh.algo->use_param(i)->get_value())
            << name_of(*fresh.algo->use_param(i));
    const std::size_t n = 44100;
    const auto left = noise(n, 61), right = noise(n, 62);
    EXPECT_EQ(used.run(left, right, 512), fresh.run(left, right, 512));
}

struct MoveCase {
    int from, to;
    double limit;
    DelayMove move;
};

TEST(DelayMoves, GlideWithinTheSpeedLimitCrossfadeBeyond) {
    const MoveCase cases[] = {
        {1000, 1000, 2.0, DelayMove::Steady},    {1000, 1768, 2.0, DelayMove::Glide},
        {1000, 1769, 2.0, DelayMove::Crossfade}, {1000, 744, 2.0, DelayMove::Glide},
        {1000, 743, 2.0, DelayMove::Crossfade},  {0, 576, 1.25, DelayMove::Glide},
        {0, 577, 1.25, DelayMove::Crossfade},    {100, 36, 1.25, DelayMove::Glide},
        {100, 35, 1.25, DelayMove::Crossfade},
    };
    for (const auto& c : cases)
        EXPECT_EQ(delay_move(c.from, c.to, c.limit), c.move) << c.from << " to " << c.to;
}

// The largest step between neighbouring samples of a steady sine through a line whose delay is
// changed once: gliding or crossfading, no click.
float worst_step_after_delay_change(double from_beats, double to_beats) {
    AlgoRig rig;
    rig.set("D1 time", from_beats);
    rig.set("D1 fdbk", 1.0);
    rig.set("Predly lvl", 0.0);
    const auto in = sine(220, 44100, 44100 * 2, 0.2);
    const auto out = rig.run(in, in, 512, {{44100, [&] { rig.set("D1 time", to_beats); }}});
    float worst = 0.0f;
    for (std::size_t i = 44100; i < 44100 + 4096; ++i)
        worst = std::max(worst, std::fabs(out[0][i] - out[0][i - 1]));
    return worst;
}

TEST(Algo, DelayTimeChangesDoNotClick) {
    // A 220 Hz sine at this level moves at most about 0.02 per sample in the output.
    EXPECT_LT(worst_step_after_delay_change(0.75, 0.77), 0.05f); // glide
    EXPECT_LT(worst_step_after_delay_change(0.75, 2.0), 0.05f);  // crossfade up
    EXPECT_LT(worst_step_after_delay_change(2.0, 0.25), 0.05f);  // crossfade down
}

TEST(Algo, TapsAtLevelZeroGiveExactSilence) {
    AlgoRig rig;
    rig.set("Tap 1 level", 0.0);
    const auto out = rig.run(noise(20000, 9), noise(20000, 10), 333);
    for (int c = 0; c < 2; ++c)
        for (float s : out[static_cast<std::size_t>(c)])
            ASSERT_EQ(s, 0.0f);
}

TEST(Algo, FeedbackZeroSilencesALine) {
    AlgoRig rig;
    rig.set("D1 fdbk", 0.0);
    const auto in = noise(40000, 11);
    const auto out = rig.run(in, in, 512);
    EXPECT_EQ(out[0], in);
    EXPECT_EQ(out[1], in);
}

TEST(Algo, SustainKeepsTheLoopAndIgnoresNewInput) {
    AlgoRig rig;
    const std::size_t n = 44100 * 3;
    std::vector<float> in(n, 0.0f);
    in[0] = 0.5f;
    // Input that arrives while the loop is held must not be heard.
    for (std::size_t i = 44100; i < n; i += 1000)
        in[i] = 0.9f;
    const auto out = rig.run(in, in, 512, {{20000, [&] { rig.set("Flags", 64 + 16); }}});
    // From then on the same echo returns every 0.75 beat without decay, and nothing else.
    const float held = out[0][2 * Echo];
    EXPECT_GT(held, 0.0f);
    for (std::size_t k = 3; k * Echo < n; ++k)
        EXPECT_NEAR(out[0][k * Echo], held, 1e-6f) << k;
    for (std::size_t i = 2 * Echo + 1; i < n; ++i)
        if (i % Echo != 0) {
            ASSERT_EQ(out[0][i], 0.0f) << i;
        }
}

TEST(Algo, TwoLinesPingPongBetweenTheSides) {
    AlgoRig rig;
    rig.set("Flags", 64 + 32);
    rig.set("D1 pan", -1.0);
    rig.set("D2 pan", 1.0);
    rig.set("D2 time", 0.75);
    rig.set("Fdbk sep.", 1.0); // every return crosses to the other line
    const std::size_t n = 4 * Echo + 10;
    const auto out = rig.run(impulse(n), std::vector<float>(n, 0.0f), 512);
    // The left input enters line 1 (left side); each pass it changes sides.
    EXPECT_GT(out[1][static_cast<std::size_t>(Echo)], 0.0f);
    EXPECT_EQ(out[0][static_cast<std::size_t>(Echo)], 0.0f);
    EXPECT_GT(out[0][static_cast<std::size_t>(2 * Echo)], 0.0f);
    EXPECT_EQ(out[1][static_cast<std::size_t>(2 * Echo)], 0.0f);
}

// An echo of the impulse response: the taps' and the line's delays it went through.
struct EchoPath {
    int line_passes;
    bool tap2; // through tap 2 rather than tap 1 (time 0)
};

// Echo times follow the rate; levels do not. Taps and a line, with the line's stages at their
// transparent defaults, so that every echo is one sample whose level can be compared.
TEST(Algo, EchoTimesScaleWithTheRateAndLevelsDoNot) {
    struct Source {
        const char* name;
        float left, right;
    };
    const Source sources[] = {{"centred mono", 1.0f, 1.0f}, {"wide stereo", 1.0f, -0.5f}};
    const EchoPath paths[] = {{0, false}, {0, true}, {1, false}, {1, true},
                              {2, false}, {2, true}, {3, false}, {3, true}};
    auto render = [](float rate, const Source& s, int line, int tap) {
        AlgoRig rig(rate);
        rig.set_text("Tap 2 time", "1/4");
        rig.set_text("Tap 2 level", "-6");
        rig.set_text("Tap 2 pan", "L 50");
        rig.set_text("D1 pan", "R 30");
        rig.set_text("D1 fdbk", "60");
        const std::size_t n = static_cast<std::size_t>(3 * line + tap + 10);
        std::vector<float> l(n, 0.0f), r(n, 0.0f);
        l[0] = s.left;
        r[0] = s.right;
        return rig.run(l, r, 512);
    };
    struct Timing {
        float rate;
        int line, tap; // 3/4 and 1/4 beat at 120 BPM, in samples
    };
    const Timing reference{44100.0f, 16538, 5513};
    for (const Source& s : sources) {
        const auto ref = render(reference.rate, s, reference.line, reference.tap);
        for (const Timing t : {Timing{48000.0f, 18000, 6000}, Timing{96000.0f, 36000, 12000}}) {
            const auto out = render(t.rate, s, t.line, t.tap);
            std::vector<bool> echo(out[0].size(), false);
            for (const EchoPath& p : paths) {
                const auto at = [&](const Timing& x) {
                    return static_cast<std::size_t>(p.line_passes * x.line + (p.tap2 ? x.tap : 0));
                };
                echo[at(t)] = true;
                for (int c = 0; c < 2; ++c) {
                    const float want = ref[static_cast<std::size_t>(c)][at(reference)];
                    EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(c)][at(t)], want)
                        << s.name << " at " << t.rate << " Hz, channel " << c << ", "
                        << p.line_passes << " passes" << (p.tap2 ? " through tap 2" : "");
                }
            }
            // Nothing sounds between the echoes.
            double rest = 0.0;
            for (std::size_t i = 0; i < echo.size(); ++i)
                if (!echo[i]) rest += std::fabs(out[0][i]) + std::fabs(out[1][i]);
            EXPECT_EQ(rest, 0.0) << s.name << " at " << t.rate << " Hz";
        }
        // The reference itself is the effect heard: direct sound, tap 2, three line passes.
        EXPECT_FLOAT_EQ(ref[0][0], s.left);
        EXPECT_NE(ref[0][static_cast<std::size_t>(reference.tap)], 0.0f) << s.name;
        EXPECT_NE(ref[1][static_cast<std::size_t>(3 * reference.line)], 0.0f) << s.name;
    }
}

// A host may process before it sets any rate: the algorithm is sized for 44.1 kHz from the
// start.
TEST(Algo, ProcessesAtTheDefaultRateBeforeTheHostSetsOne) {
    Algo algo;
    algo.init();
    algo.reset_params();
    const std::size_t n = Echo + 10;
    std::vector<float> l(n, 0.0f), r(n, 0.0f), out_l(n), out_r(n);
    l[0] = r[0] = 1.0f;
    float* ins[2] = {l.data(), r.data()};
    float* outs[2] = {out_l.data(), out_r.data()};
    for (std::size_t pos = 0; pos < n; pos += 500) {
        const int len = static_cast<int>(std::min<std::size_t>(500, n - pos));
        float* in_at[2] = {ins[0] + pos, ins[1] + pos};
        float* out_at[2] = {outs[0] + pos, outs[1] + pos};
        algo.process_replacing(out_at, in_at, len, 0);
    }
    EXPECT_FLOAT_EQ(out_l[0], 1.0f);
    EXPECT_FLOAT_EQ(out_r[0], 1.0f);
    EXPECT_FLOAT_EQ(out_l[Echo], 0.5f); // both inputs x level 1 x centre 0.5 x feedback 0.5
    EXPECT_FLOAT_EQ(out_r[Echo], 0.5f);
}

TEST(Algo, PropertiesAndMetaControls) {
    AlgoRig rig;
    EXPECT_DOUBLE_EQ(rig.algo->get_num_property("plugin_version"), 1.34);
    EXPECT_DOUBLE_EQ(rig.algo->get_num_property("can_mono"), 1.0);
    EXPECT_DOUBLE_EQ(rig.algo->get_num_property("unknown"), 0.0);
    EXPECT_EQ(rig.algo->get_str_property("plugin_name"), "Moxidel");
    EXPECT_EQ(rig.algo->get_str_property("plugin_category"), "effect");
    EXPECT_EQ(rig.algo->get_str_property("nothing"), "");
    EXPECT_EQ(rig.algo->get_nbr_params(), 121);
    EXPECT_EQ(rig.algo->meta_control_count(), 27);
    EXPECT_EQ(rig.algo->meta_control(0)->use_main(), rig.param("Fdbk sep."));
    EXPECT_EQ(rig.algo->meta_control(1)->use_main(), rig.param("Tap 1 time"));
    EXPECT_EQ(rig.algo->meta_control(12)->use_main(), rig.param("Tap 4 pan"));
    EXPECT_EQ(rig.algo->meta_control(13)->use_main(), rig.param("D1 pan"));
    EXPECT_EQ(rig.algo->meta_control(26)->use_main(), rig.param("D2 disto lvl"));
    // MIDI positions an LFO through the meta controls; out of range is ignored.
    rig.set("D1 fdbk LFO depth", 0.5);
    rig.set("D1 fdbk LFO WF", 2);
    rig.algo->set_meta_param(121 + 15, 0.5f);
    rig.algo->set_meta_param(121 + 27, 0.5f);
    rig.algo->set_meta_param(120, 0.5f);
    rig.run(noise(256, 1), noise(256, 2), 256);
    const auto* lfo = dynamic_cast<const zevu::FullLfoParamBase*>(rig.algo->meta_control(15));
    ASSERT_NE(lfo, nullptr);
    EXPECT_NEAR(lfo->oscillator().get_phase(), 8.0, 0.2);
}

} // namespace

namespace {

// Host, editor and MIDI threads change parameters, tempo and LFO phases while the audio thread
// processes: run under ThreadSanitizer this must report nothing, and the output stays finite.
TEST(AlgoConcurrent, ParameterChangesWhileProcessing) {
    testing_support::FakeHost host;
    host.can_tempo = 1.0;
    testing_support::AlgoRig rig(44100.0f, &host);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; i < 3000 && !stop.load(); ++i) {
            zevu::NormalizedParamInterface* p = rig.algo->use_param(i % 121);
            p->change_normalized(static_cast<float>((i * 37) % 101) / 100.0f);
            rig.algo->set_meta_param(121 + i % 27, 0.25f);
        }
        stop = true;
    });
    std::vector<float> l = testing_support::noise(256, 1), r = testing_support::noise(256, 2);
    std::vector<float> ol(256), or_(256);
    float* ins[2] = {l.data(), r.data()};
    float* outs[2] = {ol.data(), or_.data()};
    bool finite = true;
    for (int b = 0; !stop.load() || b < 8; ++b) {
        rig.algo->set_tempo(90.0f + static_cast<float>(b % 50));
        rig.algo->process_replacing(outs, ins, 256, 0);
        for (float s : ol)
            finite = finite && std::isfinite(s);
    }
    writer.join();
    EXPECT_TRUE(finite);
}

} // namespace
