/*
 * Checks the parameter list as a host sees it: the 121 names in index order, defaults with their
 * texts, units and automation levels, and how single parameters turn values into text and text
 * back into values. Each test builds a fresh AlgoRig and reaches parameters by index through
 * use_param or by name through rig.param. The Names table is shared: the round-trip test uses it
 * to decide which parameters may refuse their own texts, so it must follow the parameter order.
 */
#include "support/algo_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// The host's view of the parameter list: every name at its index.
const char* const Names[121] = {
    "Flags",
    "Tempo",
    "Predly lvl",
    "Fdbk sep.",
    "Fdbk sep. LFO per",
    "Fdbk sep. LFO depth",
    "Fdbk sep. LFO WF",
    "Tap 1 time",
    "Tap 1 time LFO per",
    "Tap 1 time LFO depth",
    "Tap 1 time LFO WF",
    "Tap 1 level",
    "Tap 1 level LFO per",
    "Tap 1 level LFO depth",
    "Tap 1 level LFO WF",
    "Tap 1 pan",
    "Tap 1 pan LFO per",
    "Tap 1 pan LFO depth",
    "Tap 1 pan LFO WF",
    "Tap 2 time",
    "Tap 2 time LFO per",
    "Tap 2 time LFO depth",
    "Tap 2 time LFO WF",
    "Tap 2 level",
    "Tap 2 level LFO per",
    "Tap 2 level LFO depth",
    "Tap 2 level LFO WF",
    "Tap 2 pan",
    "Tap 2 pan LFO per",
    "Tap 2 pan LFO depth",
    "Tap 2 pan LFO WF",
    "Tap 3 time",
    "Tap 3 time LFO per",
    "Tap 3 time LFO depth",
    "Tap 3 time LFO WF",
    "Tap 3 level",
    "Tap 3 level LFO per",
    "Tap 3 level LFO depth",
    "Tap 3 level LFO WF",
    "Tap 3 pan",
    "Tap 3 pan LFO per",
    "Tap 3 pan LFO depth",
    "Tap 3 pan LFO WF",
    "Tap 4 time",
    "Tap 4 time LFO per",
    "Tap 4 time LFO depth",
    "Tap 4 time LFO WF",
    "Tap 4 level",
    "Tap 4 level LFO per",
    "Tap 4 level LFO depth",
    "Tap 4 level LFO WF",
    "Tap 4 pan",
    "Tap 4 pan LFO per",
    "Tap 4 pan LFO depth",
    "Tap 4 pan LFO WF",
    "D1 level",
    "D1 pan",
    "D1 pan LFO per",
    "D1 pan LFO depth",
    "D1 pan LFO WF",
    "D1 time",
    "D1 time LFO per",
    "D1 time LFO depth",
    "D1 time LFO WF",
    "D1 fdbk",
    "D1 fdbk LFO per",
    "D1 fdbk LFO depth",
    "D1 fdbk LFO WF",
    "D1 filt type",
    "D1 filt cutoff",
    "D1 filt cutoff LFO per",
    "D1 filt cutoff LFO depth",
    "D1 filt cutoff LFO WF",
    "D1 filt reso",
    "D1 filt reso LFO per",
    "D1 filt reso LFO depth",
    "D1 filt reso LFO WF",
    "D1 filt Q",
    "D1 filt Q LFO per",
    "D1 filt Q LFO depth",
    "D1 filt Q LFO WF",
    "D1 disto type",
    "D1 disto lvl",
    "D1 disto lvl LFO per",
    "D1 disto lvl LFO depth",
    "D1 disto lvl LFO WF",
    "D1 HS cutoff",
    "D1 HS level",
    "D2 level",
    "D2 pan",
    "D2 pan LFO per",
    "D2 pan LFO depth",
    "D2 pan LFO WF",
    "D2 time",
    "D2 time LFO per",
    "D2 time LFO depth",
    "D2 time LFO WF",
    "D2 fdbk",
    "D2 fdbk LFO per",
    "D2 fdbk LFO depth",
    "D2 fdbk LFO WF",
    "D2 filt type",
    "D2 filt cutoff",
    "D2 filt cutoff LFO per",
    "D2 filt cutoff LFO depth",
    "D2 filt cutoff LFO WF",
    "D2 filt reso",
    "D2 filt reso LFO per",
    "D2 filt reso LFO depth",
    "D2 filt reso LFO WF",
    "D2 filt Q",
    "D2 filt Q LFO per",
    "D2 filt Q LFO depth",
    "D2 filt Q LFO WF",
    "D2 disto type",
    "D2 disto lvl",
    "D2 disto lvl LFO per",
    "D2 disto lvl LFO depth",
    "D2 disto lvl LFO WF",
    "D2 HS cutoff",
    "D2 HS level",
};

TEST(AlgoParams, AllNamesInHostOrder) {
    AlgoRig rig;
    // ASSERT rather than EXPECT, so a count other than 121 ends the test before the loop reads
    // past the Names table.
    ASSERT_EQ(rig.algo->get_nbr_params(), 121);
    for (int i = 0; i < 121; ++i)
        EXPECT_EQ(name_of(*rig.algo->use_param(i)), Names[i]) << i;
}

// One expected default: the value in the parameter's own units (Tempo 120, cutoff 1000), not
// normalized, with the text and label shown for it and the automation level the host reads.
struct DefaultCase {
    const char* name;
    double value;
    const char* text;
    const char* unit;
    int level;
};

TEST(AlgoParams, DefaultsTextsUnitsAndAutomationLevels) {
    // A sample of the list, not every parameter; level 1 shows 0.0 dB and level 0 shows -oo, so
    // levels are stored as linear gain.
    const DefaultCase cases[] = {
        {"Flags", 64, "BT 1", "", 1},
        {"Tempo", 120, "120.000", "BPM", 1},
        {"Predly lvl", 1, "0.0", "dB", 9},
        {"Fdbk sep.", 0, "0.00", "%", 7},
        {"Fdbk sep. LFO per", 1, "1", "beat", 107},
        {"Fdbk sep. LFO depth", 0, "0.00", "%", 107},
        {"Fdbk sep. LFO WF", 0, "Sine", "", 107},
        {"Tap 1 time", 0, "0", "beat", 5},
        {"Tap 1 level", 1, "0.0", "dB", 5},
        {"Tap 2 level", 0, "-oo", "dB", 5},
        {"Tap 4 pan", 0, "Mid", "%", 7},
        {"Tap 3 pan LFO WF", 0, "Sine", "", 107},
        {"D1 level", 1, "0.0", "dB", 6},
        {"D1 pan", 0, "Mid", "%", 6},
        {"D2 time", 0.75, "3/4", "beat", 3},
        {"D1 fdbk", 0.5, "50.0", "%", 3},
        {"D2 filt type", 2, "Resonator", "", 4},
        {"D1 filt cutoff", 1000, "1000", "Hz", 2},
        {"D1 filt reso", 1, "0.0", "dB", 2},
        {"D2 filt Q", 1, "1.00", "", 4},
        {"D1 disto type", 0, "Ovrdrv", "", 8},
        {"D2 disto lvl", 0, "0.0", "%", 8},
        {"D1 disto lvl LFO depth", 0, "0.00", "%", 108},
        {"D2 HS cutoff", 4000, "4000", "Hz", 10},
        {"D2 HS level", 1, "0.0", "dB", 10},
    };
    AlgoRig rig;
    for (const auto& c : cases) {
        zevu::NormalizedParamInterface* p = rig.param(c.name);
        EXPECT_NEAR(p->get_value(), c.value, 1e-9) << c.name;
        // Both getters are given the buffer size.
        char text[64], unit[16];
        p->get_current_display(text, sizeof(text));
        p->get_label(unit, sizeof(unit));
        EXPECT_STREQ(text, c.text) << c.name;
        EXPECT_STREQ(unit, c.unit) << c.name;
        EXPECT_EQ(p->get_automation_level(), c.level) << c.name;
    }
}

TEST(AlgoParams, FlagsTokens) {
    AlgoRig rig;
    zevu::NormalizedParamInterface* flags = rig.param("Flags");
    // 0 shows "MS 1" and 127 shows every token; 17 = 16 + 1 shows "MS 1 SL F2", so 16 adds SL and
    // 1 adds F2.
    EXPECT_EQ(display_of(*flags, 0), "MS 1");
    EXPECT_EQ(display_of(*flags, 127), "BT 2 SL M1 M2 F1 F2");
    EXPECT_EQ(display_of(*flags, 16 + 1), "MS 1 SL F2");
    bool ok = true;
    // ok starts true, so only a refusal that writes false passes; Flags takes no text even of its
    // own display, which the round-trip test allows.
    flags->parse("BT 2", ok);
    EXPECT_FALSE(ok);
    // The top of a host's slider is the top of the field, not its bottom.
    EXPECT_DOUBLE_EQ(flags->from_normalized(1.0f), 255.0);
    // The field spans 256 steps: 0.375 × 256 = 96 and 255/256 × 256 = 255, while 1.0 would give
    // 256 and still yields 255.
    EXPECT_DOUBLE_EQ(flags->from_normalized(255.0f / 256.0f), 255.0);
    EXPECT_DOUBLE_EQ(flags->from_normalized(0.375f), 96.0);
    EXPECT_DOUBLE_EQ(flags->from_normalized(0.0f), 0.0);
}

TEST(AlgoParams, PredelayLevelShowsSilenceAndTwelveDb) {
    AlgoRig rig;
    zevu::NormalizedParamInterface* p = rig.param("Predly lvl");
    // The slider's ends: normalized 0 shows silence and 1 shows +12 dB, while the default linear 1
    // shows 0.0.
    EXPECT_EQ(display_of(*p, p->from_normalized(0.0f)), "-oo");
    EXPECT_EQ(display_of(*p, p->from_normalized(1.0f)), "12.0");
}

TEST(AlgoParams, FlagsBitSixSwitchesTheTimeUnit) {
    AlgoRig rig;
    // Flags 0 clears bit six (64), so times are in seconds: at the default 120 BPM, 0.75 beat is
    // 0.75 × 60 / 120 = 0.375 s.
    rig.set("Flags", 0);
    char unit[16];
    rig.param("D1 time")->get_label(unit, sizeof(unit));
    EXPECT_STREQ(unit, "s");
    EXPECT_EQ(display_of(*rig.param("D1 time"), 0.75), "0.375");
    // 64 restores beats, the default unit.
    rig.set("Flags", 64);
    rig.param("D1 time")->get_label(unit, sizeof(unit));
    EXPECT_STREQ(unit, "beat");
}

TEST(AlgoParams, PanTexts) {
    AlgoRig rig;
    zevu::NormalizedParamInterface* pan = rig.param("Tap 2 pan");
    struct Case {
        const char* text;
        bool ok;
        double v;
    };
    const Case cases[] = {
        {"mid", true, 0},     {"MID", true, 0},      {"L 50", true, -0.5}, {"r30", true, 0.3},
        {"R 150", true, 1.0}, {"Left 20", false, 0}, // the number must follow the letter
        {"lr 40", true, 0.4}, {"rl 40", true, -0.4}, {"40", false, 0},     {"L", false, 0}};
    for (const auto& c : cases) {
        // ok starts at the opposite of the expected answer, so the check passes only if parse
        // writes ok itself.
        bool ok = !c.ok;
        const double v = pan->parse(c.text, ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        // The value is checked only when parse accepted a text it should accept.
        if (ok && c.ok) {
            EXPECT_NEAR(v, c.v, 1e-12) << c.text;
        }
    }
    // 0.004 is 0.4 percent, which the display rounds to Mid.
    EXPECT_EQ(display_of(*pan, 0.004), "Mid");
    EXPECT_EQ(display_of(*pan, -0.25), "L 25");
    // Full right shows 100, the percent of the value 1.0.
    EXPECT_EQ(display_of(*pan, 1.0), "R 100");
}

// Every parameter that takes text reads back what it shows, to the precision it shows.
TEST(AlgoParams, TextRoundTripForEveryParameter) {
    AlgoRig rig;
    for (int i = 0; i < 121; ++i) {
        zevu::NormalizedParamInterface* p = rig.algo->use_param(i);
        // Both ends and three inner positions for every parameter, each taken value to text to
        // value.
        for (float n : {0.0f, 0.13f, 0.5f, 0.77f, 1.0f}) {
            const double v = p->from_normalized(n);
            const std::string text = display_of(*p, v);
            // ok starts false, so a parse that leaves it unset counts as a refusal.
            bool ok = false;
            const double back = p->parse(text.c_str(), ok);
            if (!ok) {
                // Only the kinds without text entry refuse their own texts.
                EXPECT_TRUE(std::string(Names[i]) == "Flags" || text == "Sine" ||
                            p->is_discrete() ||
                            std::string(Names[i]).find("disto type") != std::string::npos)
                    << Names[i] << " refused \"" << text << "\"";
                // A refused text skips the round-trip checks below.
                continue;
            }
            // Compare where the display resolves: normalized positions differ by at most a
            // display step (times in fifths of characters, levels in tenths of a dB).
            EXPECT_NEAR(p->to_normalized(back), n, 0.02) << Names[i] << " \"" << text << "\"";
            // The text of the parsed value must match the shown text exactly, so parsing may
            // differ from the first value only within one display step.
            EXPECT_EQ(display_of(*p, back), text) << Names[i];
        }
    }
}

} // namespace
