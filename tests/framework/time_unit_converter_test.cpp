/*
 * Tests TimeUnitConverter. beat_text writes beat counts as whole numbers, fractions or mixed
 * numbers within a width. parse_beat_syntax reads fractions, mixed numbers and plain numbers, and
 * refuses negative values and zero denominators. parse_seconds takes a unit suffix in any case or
 * falls back to the current unit. format_seconds writes in the current unit, and the conversion
 * between beats and seconds follows the tempo.
 */
#include "framework/time_unit_converter.h"

#include <gtest/gtest.h>

namespace {

struct BeatTextCase {
    double beats;
    int width;
    const char* text;
};

TEST(BeatText, ShowsMusicalFractionsWithinTheWidth) {
    // 1/128 is 0.0078125 in five characters, and "12 1/2" fills a width of 6 exactly. 0.99999 is
    // near enough to show as a whole 1.
    const BeatTextCase cases[] = {
        {0.75, 5, "3/4"},
        {1.5, 5, "1 1/2"},
        {0.0078125, 5, "1/128"},
        {4.0, 5, "4"},
        {0.0, 5, "0"},
        {1.0, 5, "1"},
        {0.5, 5, "1/2"},
        {1.0 / 3, 5, "1/3"},
        {2.0 / 3, 5, "2/3"},
        {0.375, 5, "3/8"},
        {0.1875, 5, "3/16"},
        {2.25, 5, "2 1/4"},
        {3.75, 5, "3 3/4"},
        {256.0, 6, "256"},
        {0.015625, 6, "1/64"},
        {1.5, 6, "1 1/2"},
        {12.5, 6, "12 1/2"},
        {0.99999, 5, "1"},
        {100.0, 5, "100"},
        {0.0625, 5, "1/16"},
        // Once a candidate would need a two-digit numerator over sixteenths or finer, the
        // search stops: 9/16 shows as the shorter 5/9.
        {0.5625, 5, "5/9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeUnitConverter::beat_text(c.beats, c.width), c.text)
            << c.beats << " at width " << c.width;
}

TEST(BeatText, NeverExceedsItsWidthThroughTheConverter) {
    TimeUnitConverter conv;
    conv.set_unit(TimeUnitConverter::Beats);
    // Multiplying by 1.37 from 1/128 up to 256 sweeps values that land off the neat fractions, to
    // check the width limit holds for those too.
    for (double beats = 0.0078125; beats <= 256.0; beats *= 1.37) {
        EXPECT_LE(conv.format_beats(beats, 5).size(), 5u) << beats;
        EXPECT_LE(conv.format_beats(beats, 6).size(), 6u) << beats;
    }
}

struct ParseCase {
    const char* text;
    bool ok;
    double beats;
};

TEST(BeatSyntax, AcceptsFractionsMixedNumbersAndPlainNumbers) {
    // A space works like a slash ("3 4" is 3/4), and three numbers read as whole, numerator,
    // denominator ("2 3 4" is 2 + 3/4). Repeated slashes count as one, and a missing denominator
    // leaves the numerator alone. A zero, negative or near-zero denominator is refused.
    const ParseCase cases[] = {
        {"3/4", true, 0.75},      {"3 4", true, 0.75},
        {"1 1/2", true, 1.5},     {"2", true, 2.0},
        {"0.5", true, 0.5},       {"  1/8", true, 0.125},
        {"1//4", true, 0.25},     {"1 / 4", true, 0.25},
        {"2 3 4", true, 2.75},    {"3/", true, 3.0},
        {"1/4 beat", true, 0.25}, {"0", true, 0.0},
        {"1/0", false, 0},        {"-1", false, 0},
        {"1/-2", false, 0},       {"1 1/0", false, 0},
        {"abc", false, 0},        {"", false, 0},
        {"/4", false, 0},         {"1/0.0000000001", false, 0},
    };
    for (const auto& c : cases) {
        // ok starts as the opposite of the expected answer, so the test proves the parser set it.
        bool ok = !c.ok;
        const double v = TimeUnitConverter::parse_beat_syntax(c.text, ok);
        EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
        if (c.ok && ok) {
            EXPECT_DOUBLE_EQ(v, c.beats) << '"' << c.text << '"';
        }
    }
}

struct UnitParseCase {
    int unit;
    const char* text;
    bool ok;
    double seconds;
};

TEST(TimeText, ParsesInTheNamedOrTheCurrentUnit) {
    // At 120 BPM a beat is 60 / 120 = 0.5 s, so 3/4 beat is 0.375 s and "2 beats" is 1.0 s. A
    // suffix such as "ms" or "s" overrides the current unit, and a suffix with no number fails.
    const UnitParseCase cases[] = {
        {TimeUnitConverter::Beats, "500ms", true, 0.5},
        {TimeUnitConverter::Beats, "250 MS", true, 0.25},
        {TimeUnitConverter::Beats, "2s", true, 2.0},
        {TimeUnitConverter::Beats, "1", true, 0.5}, // one beat at 120 BPM
        {TimeUnitConverter::Beats, "3/4", true, 0.375},
        {TimeUnitConverter::Beats, "2 beats", true, 1.0},
        {TimeUnitConverter::Seconds, "0.25", true, 0.25},
        {TimeUnitConverter::Seconds, "10ms", true, 0.01},
        {TimeUnitConverter::Milliseconds, "750", true, 0.75},
        {TimeUnitConverter::Milliseconds, "1s", true, 1.0},
        {TimeUnitConverter::Seconds, "-0.5", false, 0},
        {TimeUnitConverter::Milliseconds, "-3ms", false, 0},
        {TimeUnitConverter::Seconds, "s", false, 0},
    };
    TimeUnitConverter conv;
    conv.set_tempo(120.0);
    for (const auto& c : cases) {
        conv.set_unit(c.unit);
        bool ok = !c.ok;
        const double s = conv.parse_seconds(c.text, ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok && ok) {
            EXPECT_NEAR(s, c.seconds, 1e-12) << c.text;
        }
    }
}

TEST(TimeText, FormatsInTheCurrentUnitCutToWidth) {
    TimeUnitConverter conv;
    conv.set_tempo(120.0);
    conv.set_unit(TimeUnitConverter::Seconds);
    EXPECT_STREQ(conv.unit_label(), "s");
    EXPECT_EQ(conv.format_seconds(0.5, 5), "0.500"); // %g of 0.500005 is 0.500005, cut
    EXPECT_EQ(conv.format_seconds(1.23456789, 5), "1.234");
    conv.set_unit(TimeUnitConverter::Milliseconds);
    EXPECT_STREQ(conv.unit_label(), "ms");
    // 0.375 s is 375 ms, shown with one decimal.
    EXPECT_EQ(conv.format_seconds(0.375, 5), "375.0");
    conv.set_unit(TimeUnitConverter::Beats);
    EXPECT_STREQ(conv.unit_label(), "beat");
    // At 120 BPM, 0.375 s is 0.375 / 0.5 = 0.75 beat, which is shown as "3/4".
    EXPECT_EQ(conv.format_seconds(0.375, 5), "3/4");
    EXPECT_EQ(conv.format_beats(0.75, 5), "3/4");
}

TEST(TimeUnits, BeatsAndSecondsFollowTheTempo) {
    TimeUnitConverter conv;
    conv.set_tempo(120.0);
    // seconds = beats * 60 / tempo, so one beat is 0.5 s at 120 BPM and 1.0 s at 60 BPM, and 1.5 s
    // at 60 BPM is 1.5 beats.
    EXPECT_DOUBLE_EQ(conv.seconds_from_beats(1.0), 0.5);
    conv.set_tempo(60.0);
    EXPECT_DOUBLE_EQ(conv.seconds_from_beats(1.0), 1.0);
    EXPECT_DOUBLE_EQ(conv.beats_from_seconds(1.5), 1.5);
}

} // namespace
