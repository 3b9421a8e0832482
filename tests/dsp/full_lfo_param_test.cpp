/*
 * Tests FullLfoParam, a unit that wraps a main parameter with period, depth and waveform
 * parameters and an oscillator. Its output is the main value (the base) bent by the oscillator
 * through a modifier type. Each unit registers its main parameter and its three own parameters in
 * a PluginInternal and becomes one of its meta controls. Control updates advance the oscillator,
 * follow the base (with a glide when one is given) and notify the owning listener. The fixture
 * supplies the plugin and a CountingListener owner, and set writes values in the parameters' own
 * units through their normalized form.
 */
#include "dsp/control_block.h"
#include "dsp/delay_line.h"
#include "dsp/filter_stage.h"
#include "dsp/full_lfo_param.h"
#include "dsp/lfo_modifiers.h"
#include "dsp/tap_unit.h"
#include "framework/time_unit_converter.h"
#include "support/test_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>

using testing_support::CountingListener;
using testing_support::LinearParam;
using testing_support::name_of;

namespace {

using CutoffLfo = zevu::FullLfoParam<FilterStage::CutoffModifier>;
using FdbkLfo = zevu::FullLfoParam<LfoOffsetModifier<UnitLimits>>;

constexpr int Block = ControlBlock;

// An LFO unit around a main parameter, with an owner that counts notifications.
struct LfoFixture : ::testing::Test {
    zevu::PluginInternal plugin;
    CountingListener owner;

    std::shared_ptr<LinearParam> make_main(double lo, double hi, double v, const char* name) {
        auto p = std::make_shared<LinearParam>(lo, hi);
        p->init(v, 2, name);
        return p;
    }
    // Converting through to_normalized lets the tests write plain values such as 5000 Hz or
    // waveform index 2.
    static void set(zevu::NormalizedParamInterface* p, double v) {
        p->change_normalized(p->to_normalized(v));
    }
};

// The three new parameters take the main's name plus " LFO per", " LFO depth" and " LFO WF", and
// all get the level passed to the constructor (103). Defaults are a period of 1, a depth of 0 and
// waveform 0.
TEST_F(LfoFixture, RegistersMainThenItsThreeParamsNamedAfterIt) {
    auto main = make_main(0, 1, 0.5, "D1 fdbk");
    FdbkLfo lfo(plugin, main, &owner, 103);
    ASSERT_EQ(plugin.param_count(), 4);
    EXPECT_EQ(plugin.param_at(0), main.get());
    EXPECT_EQ(name_of(*plugin.param_at(1)), "D1 fdbk LFO per");
    EXPECT_EQ(name_of(*plugin.param_at(2)), "D1 fdbk LFO depth");
    EXPECT_EQ(name_of(*plugin.param_at(3)), "D1 fdbk LFO WF");
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(plugin.param_at(i)->get_automation_level(), 103);
    EXPECT_EQ(plugin.meta_control(0), &lfo);
    EXPECT_DOUBLE_EQ(lfo.use_period_param()->get_value(), 1.0);
    EXPECT_DOUBLE_EQ(lfo.use_depth_param()->get_value(), 0.0);
    EXPECT_DOUBLE_EQ(lfo.use_waveform_param()->get_value(), 0.0);
    EXPECT_DOUBLE_EQ(lfo.get_output(), 0.5); // base taken without glide
}

// One block at depth 0.5 moves the phase to some value, moving. At depth 0 ten more blocks leave
// it exactly there while the output follows the base. Restoring the depth adds one more equal
// increment, giving 2·moving.
TEST_F(LfoFixture, DepthZeroFreezesThePhaseAndOutputsTheBase) {
    auto main = make_main(0, 1, 0.3, "Fdbk sep.");
    FdbkLfo lfo(plugin, main, &owner, 107);
    set(lfo.use_depth_param(), 0.5);
    lfo.control_update(Block);
    const double moving = lfo.oscillator().get_phase();
    EXPECT_GT(moving, 0.0);
    set(lfo.use_depth_param(), 0.0);
    for (int b = 0; b < 10; ++b)
        lfo.control_update(Block);
    EXPECT_EQ(lfo.oscillator().get_phase(), moving);
    EXPECT_DOUBLE_EQ(lfo.get_output(), 0.3);
    set(main.get(), 0.8);
    lfo.control_update(Block);
    EXPECT_DOUBLE_EQ(lfo.get_output(), main->get_value());
    // The phase resumes where it stopped.
    set(lfo.use_depth_param(), 0.5);
    lfo.control_update(Block);
    EXPECT_NEAR(lfo.oscillator().get_phase(), 2 * moving, 1e-12);
}

TEST_F(LfoFixture, CutoffJumpArrivesAsATenthOfASecondRamp) {
    auto main = make_main(40, 10240, 1000, "D1 filt cutoff");
    // The last constructor argument (0.1) is the glide length the test expects in seconds. The
    // fixture's Fdbk units pass no such argument and take a new base within one block.
    CutoffLfo lfo(plugin, main, &owner, 102, 0.1f);
    lfo.set_sample_rate(44100.0f);
    set(main.get(), 5000.0);
    const double target = main->get_value();
    std::vector<double> out;
    for (int b = 0; b < 20; ++b) {
        lfo.control_update(Block);
        out.push_back(lfo.get_output());
    }
    // 4410 samples are 17.2 blocks: 17 blocks on the way, the 18th at the target.
    for (int b = 0; b < 17; ++b)
        EXPECT_LT(out[b], target) << b;
    EXPECT_DOUBLE_EQ(out[17], target);
    // A straight line: equal steps.
    const double step = out[1] - out[0];
    // The ramp runs from 1000 to 5000 Hz over 4410 samples, so each block adds 4000 × Block /
    // 4410.
    EXPECT_NEAR(step, (target - 1000.0) * Block / 4410.0, 1e-4);
    for (int b = 2; b < 17; ++b)
        EXPECT_NEAR(out[b] - out[b - 1], step, 1e-6) << b;
}

TEST_F(LfoFixture, OtherMainParametersTakeOneControlBlock) {
    auto main = make_main(0, 1, 0.2, "D1 fdbk");
    FdbkLfo lfo(plugin, main, &owner, 103);
    set(main.get(), 0.9);
    EXPECT_DOUBLE_EQ(lfo.get_output(), 0.2); // nothing before the block
    lfo.control_update(Block);
    EXPECT_DOUBLE_EQ(lfo.get_output(), main->get_value());
}

// The first block runs at 44.1 kHz and the rest at 88.2 kHz. The count includes that first block
// and stops at the first block whose output reaches 2000. The cap of 100 keeps a broken glide from
// hanging the test.
TEST_F(LfoFixture, GlideKeepsItsDurationInSecondsAcrossARateChange) {
    auto main = make_main(40, 10240, 1000, "D1 filt cutoff");
    CutoffLfo lfo(plugin, main, &owner, 102, 0.1f);
    lfo.set_sample_rate(44100.0f);
    set(main.get(), 2000.0);
    lfo.control_update(Block);
    lfo.set_sample_rate(88200.0f);
    int blocks = 1;
    while (lfo.get_output() < 2000.0 && blocks < 100) {
        lfo.control_update(Block);
        ++blocks;
    }
    // One block at 44.1 kHz (5.8 ms), the remaining 94.2 ms at 88.2 kHz: 32.5 blocks more.
    EXPECT_EQ(blocks, 34);
}

// Changing the period notifies once at once. A block at depth 0 adds nothing. Setting the depth
// adds 1, and each of the two running blocks adds 1, giving before + 4.
TEST_F(LfoFixture, ChangesNotifyTheOwner) {
    auto main = make_main(0, 1, 0.2, "D1 fdbk");
    FdbkLfo lfo(plugin, main, &owner, 103);
    const int before = owner.count.load();
    set(lfo.use_period_param(), 2.0);
    EXPECT_EQ(owner.count.load(), before + 1);
    EXPECT_EQ(owner.last, &lfo);
    lfo.control_update(Block); // depth 0, base unchanged: nothing to tell
    EXPECT_EQ(owner.count.load(), before + 1);
    set(lfo.use_depth_param(), 0.5);
    lfo.control_update(Block); // a running oscillator tells the owner every block
    lfo.control_update(Block);
    EXPECT_EQ(owner.count.load(), before + 4);
}

// Cycles of a running LFO over a time span, counted as the output rises through its base.
int cycles_over(zevu::FullLfoParamBase& lfo, double seconds) {
    int crossings = 0;
    double last = lfo.get_output();
    for (int b = 0; b < static_cast<int>(seconds * 44100 / Block); ++b) {
        lfo.control_update(Block);
        if (last < 0.5 && lfo.get_output() >= 0.5) ++crossings;
        last = lfo.get_output();
    }
    return crossings;
}

// At 120 bpm a one-beat period lasts 0.5 s, giving 20 cycles in 10 s. At 60 bpm it lasts 1 s,
// giving 10 cycles, but only after update_meta_controls. A half-beat period at 60 bpm lasts 0.5 s
// again, giving 20 cycles.
TEST_F(LfoFixture, PeriodInBeatsFollowsTheTempo) {
    auto main = make_main(0, 1, 0.5, "D1 fdbk");
    FdbkLfo lfo(plugin, main, &owner, 103);
    set(lfo.use_depth_param(), 1.0);
    plugin.use_time_unit_converter()->set_tempo(120.0);
    plugin.update_meta_controls();
    // Where the span starts in the cycle decides whether the last crossing falls inside.
    EXPECT_NEAR(cycles_over(lfo, 10.0), 20, 1); // one cycle each 0.5 s
    plugin.use_time_unit_converter()->set_tempo(60.0);
    EXPECT_NEAR(cycles_over(lfo, 10.0), 20, 1); // the tempo alone changes nothing ...
    plugin.update_meta_controls();              // ... until the resync
    EXPECT_NEAR(cycles_over(lfo, 10.0), 10, 1);
    set(lfo.use_period_param(), 0.5); // a period change retimes by itself
    EXPECT_NEAR(cycles_over(lfo, 10.0), 20, 1);
}

TEST_F(LfoFixture, SetPhasePositionsTheOscillatorAtTheNextBlock) {
    auto main = make_main(0, 1, 0.5, "D1 fdbk");
    FdbkLfo lfo(plugin, main, &owner, 103);
    set(lfo.use_waveform_param(), 2.0); // Square
    set(lfo.use_depth_param(), 1.0);
    lfo.control_update(Block);
    EXPECT_DOUBLE_EQ(lfo.get_output(), 1.0); // first half: +1 lifts 0.5 by 0.5
    // set_phase only records the position; the output keeps its value until the next control
    // update applies it.
    lfo.set_phase(0.5f);
    EXPECT_DOUBLE_EQ(lfo.get_output(), 1.0);
    lfo.control_update(Block);
    EXPECT_DOUBLE_EQ(lfo.get_output(), 0.0); // second half: -1
    // Placed at 8, then advanced by the block like every running oscillator.
    const double per_block = Block * lfo.oscillator().get_increment();
    // A requested 0.5 shows up as phase 8, so one full period spans 16 phase units here. A request
    // of 1.0 therefore wraps to 0.
    EXPECT_NEAR(lfo.oscillator().get_phase(), 8.0 + per_block, 1e-9);
    lfo.set_phase(1.0f); // a full period is the start again
    lfo.control_update(Block);
    EXPECT_NEAR(lfo.oscillator().get_phase(), per_block, 1e-9);
}

// After five blocks both the glide and the phase are in motion. restart drops both: the base jumps
// to the target, the phase goes to 0, and the owner is notified exactly once.
TEST_F(LfoFixture, RestartReturnsToPhaseZeroAndTheTargetAndTellsTheOwner) {
    auto main = make_main(40, 10240, 1000, "D1 filt cutoff");
    CutoffLfo lfo(plugin, main, &owner, 102, 0.1f);
    set(lfo.use_depth_param(), 0.5);
    set(main.get(), 4000.0);
    for (int b = 0; b < 5; ++b)
        lfo.control_update(Block);
    const int before = owner.count.load();
    lfo.restart();
    EXPECT_EQ(lfo.oscillator().get_phase(), 0.0);
    EXPECT_DOUBLE_EQ(lfo.get_base(), main->get_value());   // no glide left
    EXPECT_DOUBLE_EQ(lfo.get_output(), main->get_value()); // sine at phase 0 is 0
    EXPECT_EQ(owner.count.load(), before + 1);
}

// A base of 9000 lies close to the 10240 top. With full depth, each of the ten waveforms must
// still stay within 40 to 10240 Hz, and a low below 9000 proves that it moved at all.
TEST_F(LfoFixture, ModulatedOutputStaysWithinLimitsForEveryWaveform) {
    auto main = make_main(40, 10240, 9000, "D1 filt cutoff");
    CutoffLfo lfo(plugin, main, &owner, 102, 0.1f);
    set(lfo.use_depth_param(), 1.0);
    set(lfo.use_period_param(), 0.25);
    for (int wf = 0; wf < 10; ++wf) {
        set(lfo.use_waveform_param(), wf);
        double lo = 1e9, hi = 0;
        for (int b = 0; b < 400; ++b) {
            lfo.control_update(Block);
            lo = std::min(lo, lfo.get_output());
            hi = std::max(hi, lfo.get_output());
        }
        EXPECT_GE(lo, 40.0) << wf;
        EXPECT_LE(hi, 10240.0) << wf;
        EXPECT_LT(lo, 9000.0) << wf; // it does move
    }
}

// Parameter writers on other threads while the audio thread runs the unit: ThreadSanitizer
// must find no race and the output must stay within its limits.
TEST_F(LfoFixture, ConcurrentChangesWhileTheAudioThreadRuns) {
    auto main = make_main(0, 1, 0.5, "D1 fdbk");
    struct Quiet : LinearParam {
        Quiet() : LinearParam(0, 1) {}
        void pre_update() override {}
        void update() override {}
    };
    // The main parameter here overrides pre_update and update with empty bodies.
    auto quiet = std::make_shared<Quiet>();
    quiet->init(0.5, 3, "D1 fdbk");
    FdbkLfo lfo(plugin, quiet, &owner, 103);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; i < 5000; ++i) {
            quiet->change_normalized((i % 7) / 6.0f);
            lfo.use_depth_param()->change_normalized((i % 5) / 4.0f);
            lfo.use_waveform_param()->change_normalized((i % 10) / 9.0f);
            lfo.set_phase((i % 4) / 4.0f);
        }
        stop = true;
    });
    int out_of_range = 0;
    while (!stop.load()) {
        lfo.control_update(Block);
        const double v = lfo.get_output();
        // The negated range test also counts a NaN output as out of range.
        if (!(v >= 0.0 && v <= 1.0)) ++out_of_range;
    }
    writer.join();
    EXPECT_EQ(out_of_range, 0);
}

// apply takes the base b, the depth d and the waveform value w, and must return expected.
struct ModifierCase {
    const char* what;
    double (*apply)(double, double, double);
    double b, d, w, expected;
};

TEST(LfoModifiers, BendTheBaseAndHoldTheirLimits) {
    using Tap = TapUnit::LvlModifier;
    using Time = DelayLine::TimeModifier;
    using Reso = FilterStage::ResoModifier;
    // At full depth, time doubles (2 → 4) and cutoff moves two octaves (1000 → 4000 or 250). Every
    // result is held to its limits; for example, 8000 × 4 is held at 10240 and reso 0.1 is held at
    // 0.0625. Offset cases trace as 0.5 + 1 × 1 × 0.5 = 1.0 and 0.5 − 0.5 × 0.5 = 0.25.
    const ModifierCase cases[] = {
        {"offset up", LfoOffsetModifier<UnitLimits>::apply, 0.5, 1.0, 1.0, 1.0},
        {"offset half", LfoOffsetModifier<UnitLimits>::apply, 0.5, 0.5, -1.0, 0.25},
        {"offset held", LfoOffsetModifier<UnitLimits>::apply, 0.9, 1.0, 1.0, 1.0},
        {"pan full swing", LfoPanModifier::apply, 0.0, 1.0, -1.0, -1.0},
        {"pan free range", LfoPanModifier::apply, 0.6, 1.0, -1.0, 0.2},
        {"pan edge", LfoPanModifier::apply, 1.0, 1.0, 1.0, 1.0},
        {"time double", Time::apply, 2.0, 1.0, 1.0, 4.0},
        {"time floor", Time::apply, 0.0078125, 1.0, -1.0, 0.0078125},
        {"time held", Time::apply, 3.0, 1.0, 1.0, 4.0},
        {"tap level held at 1", Tap::apply, 0.8, 0.5, 1.0, 1.0},
        {"tap level down", Tap::apply, 0.8, 0.5, -1.0, 0.4},
        {"cutoff two octaves", FilterStage::CutoffModifier::apply, 1000, 1.0, 1.0, 4000},
        {"cutoff down", FilterStage::CutoffModifier::apply, 1000, 1.0, -1.0, 250},
        {"cutoff held", FilterStage::CutoffModifier::apply, 8000, 1.0, 1.0, 10240},
        {"reso held", Reso::apply, 0.1, 1.0, -1.0, 0.0625},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.apply(c.b, c.d, c.w), c.expected, 1e-9) << c.what;
}

} // namespace
