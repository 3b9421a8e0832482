/*
 * Tests how get_name fills a caller's buffer for two kinds of parameter. LineTimeParam builds
 * "D<number + 1> time", and a named LinearParam gives its stored name followed by its suffix.
 * Every case checks that the text is cut to the capacity, is terminated inside it, and leaves the
 * bytes past it untouched. A capacity below one or a null buffer writes nothing.
 */
#include "support/test_params.h"

#include <gtest/gtest.h>

#include <cstring>

using testing_support::LinearParam;
using testing_support::LineTimeParam;

namespace {

struct NameCase {
    int number;
    int capacity;
    const char* expected;
};

class NumberedName : public ::testing::TestWithParam<NameCase> {};

TEST_P(NumberedName, IsCutAndTerminatedAtAnyCapacity) {
    const NameCase c = GetParam();
    LineTimeParam p;
    p.init(0.5, 3, c.number);
    char buf[32];
    // Filling the buffer with '#' first makes any write past the capacity show up in the loop
    // below.
    std::memset(buf, '#', sizeof(buf));
    p.get_name(buf, c.capacity);
    EXPECT_STREQ(buf, c.expected);
    // Nothing beyond the capacity is touched.
    for (int i = c.capacity; i < static_cast<int>(sizeof(buf)); ++i)
        ASSERT_EQ(buf[i], '#') << i;
}

// The shown number is number + 1, so 11 reads "D12". A capacity of 3 keeps two characters plus the
// terminator, which cuts "D12" to "D1", and a capacity of 1 leaves only the terminator.
INSTANTIATE_TEST_SUITE_P(Capacities, NumberedName,
                         ::testing::Values(NameCase{0, 32, "D1 time"}, NameCase{1, 32, "D2 time"},
                                           NameCase{11, 32, "D12 time"},
                                           NameCase{0, 1, ""},  // terminator only
                                           NameCase{0, 2, "D"}, // prefix length + 1
                                           NameCase{0, 3, "D1"}, NameCase{11, 3, "D1"},
                                           NameCase{0, 5, "D1 t"}, NameCase{0, 8, "D1 time"},
                                           NameCase{0, 7, "D1 tim"}));

TEST(NumberedName, CapacityBelowOneWritesNothing) {
    LineTimeParam p;
    p.init(0.5, 3, 0);
    char buf[4] = {'#', '#', '#', '#'};
    // A zero or negative capacity must leave all four '#' in place, and a null buffer must be
    // ignored.
    p.get_name(buf, 0);
    p.get_name(buf, -5);
    EXPECT_EQ(std::string(buf, 4), "####");
    p.get_name(nullptr, 10); // must not crash
}

TEST(NumberedName, NumberIsMinusOneUntilSet) {
    LineTimeParam p;
    EXPECT_EQ(p.get_number(), -1);
    // Before init the number is -1, so the shown number is -1 + 1 = 0.
    EXPECT_EQ(testing_support::name_of(p), "D0 time");
    p.init(0.25, 3, 1);
    EXPECT_EQ(p.get_number(), 1);
    EXPECT_EQ(p.get_automation_level(), 3);
}

TEST(NamedName, StoredNameThenSuffixCutAtCapacity) {
    struct Lfo : LinearParam {
        Lfo() : LinearParam(0, 1) {}
        void get_suffix(char* t, int c) const override { zevu::copy_text(t, c, " LFO per"); }
    } p;
    p.init(0.5, 105, "Tap 2 level");
    EXPECT_EQ(testing_support::name_of(p), "Tap 2 level LFO per");
    // "Tap 2 level" is 11 characters, so a capacity of 12 holds it plus the terminator and leaves
    // no room for the suffix. A capacity of 13 lets in just the suffix's leading space.
    EXPECT_EQ(testing_support::name_of(p, 12), "Tap 2 level");  // name alone
    EXPECT_EQ(testing_support::name_of(p, 13), "Tap 2 level "); // one suffix character
    EXPECT_EQ(testing_support::name_of(p, 4), "Tap");
    EXPECT_EQ(testing_support::name_of(p, 1), "");
}

TEST(NamedName, EmptyUntilNamed) {
    LinearParam p(0, 1);
    EXPECT_EQ(testing_support::name_of(p), "");
    // A null name keeps the name empty.
    p.init(0.0, 1, nullptr);
    EXPECT_EQ(testing_support::name_of(p), "");
}

} // namespace
