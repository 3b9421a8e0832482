/*
 * Checks the delay-line stage parameters in four ways: mapping between normalised and unit values,
 * display texts, reading texts with clamping, and discreteness and unit labels. Each table pairs a
 * freshly made parameter object with its input and expected result. The loops check every row, the
 * mapping in both directions.
 */
#include "dsp/stage_params.h"
#include "support/test_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using testing_support::display_of;

namespace {

struct MapCase {
    const char* what;
    std::shared_ptr<DlyParam> param;
    // n is the normalised position and v the value in the parameter's own units.
    float n;
    double v;
};

TEST(StageParams, MapNormalizedValuesToTheirUnits) {
    // Cutoff, resonance, Q and shelf cutoff map geometrically. For example, 40 to 10240 Hz is a
    // factor of 256, so half-way is 40 × 16 = 640 Hz. Resonance 0.0625 to 16 and Q 0.1 to 10 both
    // put 1 at half-way. The filter type spreads 0..3 over 0..1 in thirds, and the distortion type
    // and levels map one to one.
    const MapCase cases[] = {
        {"type 0", std::make_shared<ParamDlyFiltType>(), 0.0f, 0},
        {"type 2", std::make_shared<ParamDlyFiltType>(), 2.0f / 3.0f, 2},
        {"type top", std::make_shared<ParamDlyFiltType>(), 1.0f, 3},
        {"cutoff 0", std::make_shared<ParamDlyFiltCutoff>(), 0.0f, 40},
        {"cutoff 1/2", std::make_shared<ParamDlyFiltCutoff>(), 0.5f, 640},
        {"cutoff 1", std::make_shared<ParamDlyFiltCutoff>(), 1.0f, 10240},
        {"reso 0", std::make_shared<ParamDlyFiltReso>(), 0.0f, 0.0625},
        {"reso 1/2", std::make_shared<ParamDlyFiltReso>(), 0.5f, 1},
        {"reso 1", std::make_shared<ParamDlyFiltReso>(), 1.0f, 16},
        {"Q 0", std::make_shared<ParamDlyFiltQ>(), 0.0f, 0.1},
        {"Q 1/2", std::make_shared<ParamDlyFiltQ>(), 0.5f, 1},
        {"Q 1", std::make_shared<ParamDlyFiltQ>(), 1.0f, 10},
        {"disto type", std::make_shared<ParamDlyDistType>(), 0.25f, 0.25},
        {"disto lvl", std::make_shared<ParamDlyDistLvl>(), 0.75f, 0.75},
        {"HS cutoff 0", std::make_shared<ParamDlyHsCutoff>(), 0.0f, 200},
        {"HS cutoff 1/2", std::make_shared<ParamDlyHsCutoff>(), 0.5f, 2000},
        {"HS cutoff 1", std::make_shared<ParamDlyHsCutoff>(), 1.0f, 20000},
        {"HS level", std::make_shared<ParamDlyHsLvl>(), 0.5f, 0.5},
    };
    for (const auto& c : cases) {
        // The tolerance scales with the value, since expected values run from 0.0625 to 20000.
        EXPECT_NEAR(c.param->from_normalized(c.n), c.v, c.v * 1e-6) << c.what;
        EXPECT_NEAR(c.param->to_normalized(c.v), c.n, 1e-6) << c.what;
    }
}

struct TextCase {
    const char* what;
    std::shared_ptr<DlyParam> param;
    double v;
    const char* text;
};

TEST(StageParams, ShowValuesInTheirOwnWay) {
    // Resonance and shelf level are shown in decibels: 20·log10(16) ≈ 24.1, 1 gives 0.0, and 0.5
    // gives -6.0. Shelf levels of 0.00001 and 0 both show -oo. A cutoff of 440 shows six decimals,
    // while 999.5 shows as 1000 with none. The distortion type's name changes between 0.49 and
    // 0.5.
    const TextCase cases[] = {
        {"type", std::make_shared<ParamDlyFiltType>(), 0, "Low-pass"},
        {"type", std::make_shared<ParamDlyFiltType>(), 3, "Band-pass"},
        {"cutoff below 1k", std::make_shared<ParamDlyFiltCutoff>(), 440, "440.000000"},
        {"cutoff rounds", std::make_shared<ParamDlyFiltCutoff>(), 999.5, "1000"},
        {"cutoff", std::make_shared<ParamDlyFiltCutoff>(), 10240, "10240"},
        {"reso", std::make_shared<ParamDlyFiltReso>(), 16, "24.1"},
        {"reso", std::make_shared<ParamDlyFiltReso>(), 1, "0.0"},
        {"Q", std::make_shared<ParamDlyFiltQ>(), 0.1, "0.10"},
        {"disto ovrdrv", std::make_shared<ParamDlyDistType>(), 0.49, "Ovrdrv"},
        {"disto puncher", std::make_shared<ParamDlyDistType>(), 0.5, "Puncher"},
        {"disto lvl", std::make_shared<ParamDlyDistLvl>(), 0.123, "12.3"},
        {"HS cutoff", std::make_shared<ParamDlyHsCutoff>(), 4000, "4000"},
        {"HS level", std::make_shared<ParamDlyHsLvl>(), 1, "0.0"},
        {"HS level", std::make_shared<ParamDlyHsLvl>(), 0.5, "-6.0"},
        {"HS level", std::make_shared<ParamDlyHsLvl>(), 0.00001, "-oo"},
        {"HS level", std::make_shared<ParamDlyHsLvl>(), 0, "-oo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(display_of(*c.param, c.v), c.text) << c.what;
}

struct ParseCase {
    const char* what;
    std::shared_ptr<DlyParam> param;
    const char* text;
    bool ok;
    double v;
};

TEST(StageParams, ReadTextsWithTheirClamps) {
    // Texts are read in the display's units: -6 dB gives 10^(-6/20) ≈ 0.501187, and 40 % gives
    // 0.4. Numbers outside the range clamp to its ends, and a trailing unit such as "20000 Hz" is
    // accepted. Neither type parameter reads any text, even a valid index or name.
    const ParseCase cases[] = {
        {"cutoff", std::make_shared<ParamDlyFiltCutoff>(), "2500", true, 2500},
        {"cutoff low", std::make_shared<ParamDlyFiltCutoff>(), "10", true, 40},
        {"cutoff high", std::make_shared<ParamDlyFiltCutoff>(), "20000 Hz", true, 10240},
        {"cutoff word", std::make_shared<ParamDlyFiltCutoff>(), "high", false, 0},
        {"reso dB", std::make_shared<ParamDlyFiltReso>(), "-6", true, 0.501187},
        {"reso clamp", std::make_shared<ParamDlyFiltReso>(), "40", true, 16},
        {"reso clamp low", std::make_shared<ParamDlyFiltReso>(), "-40", true, 0.0625},
        {"Q", std::make_shared<ParamDlyFiltQ>(), "0.7", true, 0.7},
        {"Q clamp", std::make_shared<ParamDlyFiltQ>(), "50", true, 10},
        {"type", std::make_shared<ParamDlyFiltType>(), "2", false, 0},
        {"disto type", std::make_shared<ParamDlyDistType>(), "Puncher", false, 0},
        {"disto lvl", std::make_shared<ParamDlyDistLvl>(), "40", true, 0.4},
        {"disto lvl clamp", std::make_shared<ParamDlyDistLvl>(), "140", true, 1},
        {"HS cutoff clamp", std::make_shared<ParamDlyHsCutoff>(), "50", true, 200},
        {"HS level", std::make_shared<ParamDlyHsLvl>(), "-6", true, 0.501187},
        {"HS level at most 1", std::make_shared<ParamDlyHsLvl>(), "+6", true, 1},
        {"HS level silence", std::make_shared<ParamDlyHsLvl>(), "-OO", true, 0},
        {"HS level -inf", std::make_shared<ParamDlyHsLvl>(), "-inf", true, 0},
        {"HS level word", std::make_shared<ParamDlyHsLvl>(), "loud", false, 0},
    };
    for (const auto& c : cases) {
        // ok starts as the opposite of the expected result, so a case passes only if parse itself
        // writes ok.
        bool ok = !c.ok;
        const double v = c.param->parse(c.text, ok);
        EXPECT_EQ(ok, c.ok) << c.what;
        // The value is compared only when parsing succeeded and was expected to.
        if (ok && c.ok) {
            EXPECT_NEAR(v, c.v, 1e-6) << c.what;
        }
    }
}

TEST(StageParams, OnlyTheFilterTypeIsDiscreteAndUnitsAreShown) {
    // Only the filter type is discrete, even though the distortion type also shows names.
    EXPECT_TRUE(ParamDlyFiltType().is_discrete());
    EXPECT_FALSE(ParamDlyDistType().is_discrete());
    EXPECT_FALSE(ParamDlyFiltCutoff().is_discrete());
    const std::pair<std::shared_ptr<DlyParam>, const char*> units[] = {
        {std::make_shared<ParamDlyFiltCutoff>(), "Hz"},
        {std::make_shared<ParamDlyFiltReso>(), "dB"},
        {std::make_shared<ParamDlyFiltQ>(), ""},
        {std::make_shared<ParamDlyDistLvl>(), "%"},
        {std::make_shared<ParamDlyHsLvl>(), "dB"},
        {std::make_shared<ParamDlyHsCutoff>(), "Hz"},
    };
    for (const auto& [p, unit] : units) {
        // Eight bytes, with the size passed, hold each of these short units and their terminator.
        char text[8];
        p->get_label(text, sizeof(text));
        EXPECT_STREQ(text, unit);
    }
}

} // namespace
