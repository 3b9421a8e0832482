/*
 * Checks the LFO's period, depth and waveform parameters. The period is held in beats from 1/64 to
 * 256 and is shown and parsed in whatever unit the shared TimeUnitConverter is set to. Because the
 * parameter keeps a pointer to that converter, changing its unit or tempo after construction
 * changes the label, the text and the parsing. Depth is a percentage clamped to full depth, the
 * waveform is ten named discrete steps with no text entry, and each kind adds its own suffix to
 * the base name given to init.
 */
#include "dsp/lfo_params.h"
#include "framework/time_unit_converter.h"
#include "support/test_params.h"

#include <gtest/gtest.h>

#include <cmath>

using testing_support::display_of;

namespace {

TEST(LfoPeriodParam, SpansAQuarterOfAQuarterBeatTo256Beats) {
    TimeUnitConverter conv;
    zevu::ParamLfoPer p(&conv);
    // 0.015625 is 1/64 beat, a quarter of a quarter beat.
    EXPECT_DOUBLE_EQ(p.from_normalized(0.0f), 0.015625);
    EXPECT_DOUBLE_EQ(p.from_normalized(1.0f), 256.0);
    // A round trip through the normalized value must come back within one part in a million.
    for (double v : {0.015625, 0.75, 1.0, 3.0, 256.0})
        EXPECT_NEAR(p.from_normalized(p.to_normalized(v)), v, v * 1e-6) << v;
    EXPECT_FALSE(p.is_discrete());
}

TEST(LfoPeriodParam, TextsFollowTheDisplayUnit) {
    TimeUnitConverter conv;
    // At 120 beats a minute one beat lasts 0.5 s, which gives the seconds texts below: 1 beat is
    // 0.5000 and 256 beats is 128.00.
    conv.set_tempo(120.0);
    zevu::ParamLfoPer p(&conv);
    char label[16];
    conv.set_unit(TimeUnitConverter::Beats);
    p.get_label(label, sizeof(label));
    EXPECT_STREQ(label, "beat");
    EXPECT_EQ(display_of(p, 1.0), "1");
    // Beat values are shown as fractions where one fits.
    EXPECT_EQ(display_of(p, 0.375), "3/8");
    EXPECT_EQ(display_of(p, 256.0), "256");
    conv.set_unit(TimeUnitConverter::Seconds);
    p.get_label(label, sizeof(label));
    EXPECT_STREQ(label, "s");
    EXPECT_EQ(display_of(p, 1.0), "0.5000"); // six characters at most
    EXPECT_EQ(display_of(p, 256.0), "128.00");
}

struct PeriodParse {
    int unit;
    const char* text;
    bool ok;
    double beats;
};

TEST(LfoPeriodParam, ParsesToBeatsAndClamps) {
    const PeriodParse cases[] = {
        {TimeUnitConverter::Beats, "1/2", true, 0.5},
        {TimeUnitConverter::Beats, "1000", true, 256.0},
        {TimeUnitConverter::Beats, "0", true, 0.015625},
        {TimeUnitConverter::Beats, "2s", true, 4.0},
        {TimeUnitConverter::Seconds, "1", true, 2.0},
        {TimeUnitConverter::Milliseconds, "250", true, 0.5},
        {TimeUnitConverter::Beats, "-1", false, 0},
        {TimeUnitConverter::Beats, "slow", false, 0},
    };
    TimeUnitConverter conv;
    conv.set_tempo(120.0);
    zevu::ParamLfoPer p(&conv);
    for (const auto& c : cases) {
        conv.set_unit(c.unit);
        // ok starts opposite to the expected result, so the check only passes if parse sets it.
        bool ok = !c.ok;
        const double v = p.parse(c.text, ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok && ok) {
            EXPECT_NEAR(v, c.beats, 1e-9) << c.text;
        }
    }
}

TEST(LfoDepthParam, PercentTextsClampedToFullDepth) {
    zevu::ParamLfoDepth p;
    char label[8];
    p.get_label(label, sizeof(label));
    EXPECT_STREQ(label, "%");
    EXPECT_EQ(display_of(p, 0.5), "50.00");
    // Shown with two decimals, rounded.
    EXPECT_EQ(display_of(p, 0.12345), "12.35");
    bool ok = false;
    EXPECT_DOUBLE_EQ(p.parse("25", ok), 0.25);
    EXPECT_TRUE(ok);
    // Values above 100 % clamp to 1 and negative ones to 0, and both still count as parsed.
    EXPECT_DOUBLE_EQ(p.parse("150 %", ok), 1.0);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(p.parse("-20", ok), 0.0);
    EXPECT_TRUE(ok);
    p.parse("deep", ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(p.is_discrete());
}

TEST(LfoWaveformParam, TenNamedStepsWithoutTextEntry) {
    zevu::ParamLfoWf p;
    EXPECT_TRUE(p.is_discrete());
    const char* names[] = {"Sine",      "Triangle", "Square", "Ramp Up",     "Cos Up",
                           "Ramp Down", "Cos Down", "Random", "Brown Noise", "Red Noise"};
    for (int k = 0; k < 10; ++k) {
        EXPECT_DOUBLE_EQ(p.from_normalized(p.to_normalized(k)), k);
        EXPECT_EQ(display_of(p, k), names[k]);
    }
    // The normalized value times nine is rounded to a step: 0.5 gives 4.5 and so 5, 0.05 gives
    // 0.45 and so 0, and 0.06 gives 0.54 and so 1.
    EXPECT_DOUBLE_EQ(p.from_normalized(0.5f), 5.0); // rounds to the nearest step
    EXPECT_DOUBLE_EQ(p.from_normalized(0.05f), 0.0);
    EXPECT_DOUBLE_EQ(p.from_normalized(0.06f), 1.0);
    EXPECT_EQ(display_of(p, 12.0), ""); // no name outside the list
    bool ok = true;
    // Even a valid name is refused, since the waveform takes no text entry.
    p.parse("Sine", ok);
    EXPECT_FALSE(ok);
}

TEST(LfoParams, NamesCarryTheirSuffix) {
    TimeUnitConverter conv;
    zevu::ParamLfoPer per(&conv);
    zevu::ParamLfoDepth depth;
    zevu::ParamLfoWf wf;
    // Every kind gets the same base name, so any difference in the full names comes from each
    // kind's suffix.
    per.init(1.0, 105, "Tap 2 level");
    depth.init(0.0, 105, "Tap 2 level");
    wf.init(0.0, 105, "Tap 2 level");
    EXPECT_EQ(testing_support::name_of(per), "Tap 2 level LFO per");
    EXPECT_EQ(testing_support::name_of(depth), "Tap 2 level LFO depth");
    EXPECT_EQ(testing_support::name_of(wf), "Tap 2 level LFO WF");
}

} // namespace
