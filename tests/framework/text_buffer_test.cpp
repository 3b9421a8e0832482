/*
 * Tests the text helpers used for parameter display and entry. copy_text cuts and terminates
 * within a capacity, and format_general and format_fixed must match C-locale printf except for a
 * signed zero. scan_double must read like scanf while refusing non-finite results, and the
 * case-insensitive search and compare helpers are checked last.
 */
#include "framework/text_buffer.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(CopyText, CutsAndTerminates) {
    char buf[8] = "#######";
    // A capacity of 4 holds "abc" plus the terminator, and buf[4] keeps its '#'.
    zevu::copy_text(buf, 4, "abcdef");
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(buf[4], '#');
    zevu::copy_text(buf, 1, "abc");
    EXPECT_STREQ(buf, "");
    buf[0] = '#';
    // A capacity of 0 must not even write a terminator.
    zevu::copy_text(buf, 0, "abc");
    EXPECT_EQ(buf[0], '#');
}

TEST(NumberText, MatchesPrintfInTheCLocale) {
    // 1234567 and 0.000012345 push %g into exponent form, and -3.5 checks the sign.
    const double values[] = {0.0, 0.5, 1.00001, 123456.7, 1234567.0, 0.000012345, 12.04, -3.5};
    for (double v : values) {
        char ref[64];
        std::snprintf(ref, sizeof(ref), "%g", v);
        EXPECT_EQ(zevu::format_general(v), ref) << v;
        std::snprintf(ref, sizeof(ref), "%.1f", v);
        EXPECT_EQ(zevu::format_fixed(v, 1), ref) << v;
        std::snprintf(ref, sizeof(ref), "%.3f", v);
        EXPECT_EQ(zevu::format_fixed(v, 3), ref) << v;
    }
}

// A value just below zero shows as zero, not as "-0.0" (which would read back as another text).
TEST(NumberText, ZeroHasNoSign) {
    // -0.01 rounds to -0.0 at one decimal and is shown unsigned, while -0.05 rounds to -0.1 and
    // keeps its sign.
    EXPECT_EQ(zevu::format_fixed(-0.01, 1), "0.0");
    EXPECT_EQ(zevu::format_fixed(-0.0, 0), "0");
    EXPECT_EQ(zevu::format_fixed(-0.0004, 3), "0.000");
    EXPECT_EQ(zevu::format_fixed(-0.05, 1), "-0.1");
    EXPECT_EQ(zevu::format_fixed(-10.0, 0), "-10");
}

struct ScanCase {
    const char* text;
    bool ok;
    double value;
    std::size_t consumed;
};

TEST(ScanDouble, ReadsLikeScanfButRefusesNonFinite) {
    // The consumed count includes leading spaces: "  -1.5dB" uses 2 + 4 = 6 characters. "1e3x"
    // stops after the exponent, at 3. Overflow such as 1e999 is refused like inf and nan.
    const ScanCase cases[] = {
        {"12", true, 12.0, 2}, {"  -1.5dB", true, -1.5, 6}, {"+3", true, 3.0, 2},
        {".5", true, 0.5, 2},  {"1e3x", true, 1000.0, 3},   {"abc", false, 0, 0},
        {"", false, 0, 0},     {"-", false, 0, 0},          {"inf", false, 0, 0},
        {"nan", false, 0, 0},  {"1e999", false, 0, 0},      {"- 1", false, 0, 0},
    };
    for (const auto& c : cases) {
        double v = -99.0;
        std::size_t used = 0;
        EXPECT_EQ(zevu::scan_double(c.text, v, &used), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
            EXPECT_EQ(used, c.consumed) << c.text;
        }
    }
}

TEST(CaseInsensitive, FindsWordsInAnyCase) {
    EXPECT_TRUE(zevu::contains_no_case("250 MS", "ms"));
    EXPECT_TRUE(zevu::contains_no_case("-OO", "-oo"));
    EXPECT_FALSE(zevu::contains_no_case("m", "ms"));
    EXPECT_TRUE(zevu::equals_no_case("Mid", "mid"));
    EXPECT_FALSE(zevu::equals_no_case("Middle", "mid"));
}

} // namespace
