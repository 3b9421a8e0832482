/*
 * Tests the change path of LinearParam, which keeps a plain value and a float normalized value in
 * step. init sets both values, the automation level and the name, but runs no hooks and tells no
 * listener. change_normalized and change_value run pre_update then update and then notify whatever
 * single listener the listener pointer holds. The concurrent case checks that a reader on another
 * thread only ever sees values a writer stored, never a mix.
 */
#include "support/test_params.h"

#include <gtest/gtest.h>

#include <thread>

using testing_support::CountingListener;
using testing_support::LinearParam;

namespace {

TEST(ParamChange, InitSetsBothFacesWithoutHooksOrNotification) {
    LinearParam p(40.0, 10240.0);
    CountingListener l;
    p.listener = &l;
    p.init(1000.0, 2, "Cutoff");
    EXPECT_DOUBLE_EQ(p.get_value(), 1000.0);
    // The normalized value is a float, so the round trip through it is only held to within 1e-3 of
    // 1000.
    EXPECT_NEAR(p.from_normalized(p.get_normalized()), 1000.0, 1e-3);
    EXPECT_EQ(p.get_automation_level(), 2);
    EXPECT_EQ(l.count.load(), 0);
    EXPECT_TRUE(p.hooks.empty());
}

TEST(ParamChange, FlowsThroughHooksThenTheListener) {
    LinearParam p(0.0, 10.0);
    CountingListener l;
    p.listener = &l;
    p.change_normalized(0.25f);
    EXPECT_FLOAT_EQ(p.get_normalized(), 0.25f);
    // A linear map over 0 to 10 puts 0.25 at 0 + 0.25 * 10 = 2.5.
    EXPECT_DOUBLE_EQ(p.get_value(), 2.5);
    // The hooks record shows pre_update ran before update, and each ran once.
    EXPECT_EQ(p.hooks, (std::vector<std::string>{"pre_update", "update"}));
    EXPECT_EQ(l.count.load(), 1);
    EXPECT_EQ(l.last, &p);
}

TEST(ParamChange, WithoutListenerChangesSilently) {
    LinearParam p(0.0, 10.0);
    p.change_normalized(1.0f);
    EXPECT_DOUBLE_EQ(p.get_value(), 10.0);
}

TEST(ParamChange, SecondWiringReplacesTheFirst) {
    LinearParam p(0.0, 1.0);
    CountingListener a, b;
    p.listener = &a;
    // The listener is one pointer, so the second assignment replaces the first and only b is told.
    p.listener = &b;
    p.change_normalized(0.5f);
    EXPECT_EQ(a.count.load(), 0);
    EXPECT_EQ(b.count.load(), 1);
}

TEST(ParamChange, ValueChangeKeepsTheNormalizedFaceInStep) {
    LinearParam p(60.0, 240.0);
    CountingListener l;
    p.listener = &l;
    p.change_value(150.0);
    // (150 - 60) / (240 - 60) = 90 / 180 = 0.5, so change_value also moves the normalized value.
    EXPECT_FLOAT_EQ(p.get_normalized(), 0.5f);
    EXPECT_EQ(l.count.load(), 1);
}

// Host, editor and MIDI threads write while the audio thread reads; run under ThreadSanitizer
// this must report nothing, and every value read must be one that was written.
TEST(ParamChangeConcurrent, ReadersSeeOnlyWrittenValues) {
    // The empty hook overrides keep the writer thread from growing the hooks record, so only the
    // two value faces are shared with the reader.
    struct Quiet : LinearParam {
        Quiet() : LinearParam(0.0, 1.0) {}
        void pre_update() override {}
        void update() override {}
    };
    Quiet p;
    p.init(0.0, 1, "x");
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i)
            p.change_normalized((i % 2) ? 1.0f : 0.0f);
        stop = true;
    });
    int bad = 0;
    while (!stop.load()) {
        const double v = p.get_value();
        const float n = p.get_normalized();
        // Each face is checked on its own, because the two reads may land on either side of a
        // write.
        if (!(v == 0.0 || v == 1.0) || !(n == 0.0f || n == 1.0f)) ++bad;
    }
    writer.join();
    EXPECT_EQ(bad, 0);
}

} // namespace
