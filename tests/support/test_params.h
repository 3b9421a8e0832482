/*
 * Small parameter and listener implementations for framework tests, plus helpers that read a
 * parameter's name or display text into a string. LinearParam maps normalized values straight onto
 * its range and logs its update hooks. LineTimeParam only supplies the pieces of its name and
 * passes values through unchanged. CountingListener tallies notifications atomically and keeps the
 * last source.
 */
#pragma once

#include "framework/notifier_interface.h"
#include "framework/param_named.h"
#include "framework/param_numbered.h"
#include "framework/text_buffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace testing_support {

// A linear parameter lo..hi with a fixed name: enough to drive the framework and LFO units.
class LinearParam : public zevu::ParamNamed {
public:
    LinearParam(double lo, double hi) : lo_(lo), hi_(hi) {}
    void get_suffix(char* text, int cap) const override { zevu::copy_text(text, cap, ""); }
    void get_label(char* text, int cap) const override { zevu::copy_text(text, cap, "u"); }
    // With lo -1 and hi 1, a normalized 0.25 gives -0.5, and to_normalized(-0.5) returns 0.25.
    double from_normalized(float n) const override { return lo_ + (hi_ - lo_) * n; }
    float to_normalized(double v) const override {
        return static_cast<float>((v - lo_) / (hi_ - lo_));
    }
    void get_display(char* text, int cap, double v) const override {
        zevu::copy_text(text, cap, zevu::format_general(v));
    }
    // ok reports only whether the text scanned, and the value is clamped: with lo 0 and hi 10 the
    // text "15" parses as 10 with ok true.
    double parse(const char* text, bool& ok) const override {
        double x = 0.0;
        ok = zevu::scan_double(text, x);
        return std::clamp(x, lo_, hi_);
    }
    // hooks records the calls in order, so a test can check that pre_update comes before update.
    void pre_update() override { hooks.push_back("pre_update"); }
    void update() override { hooks.push_back("update"); }

    std::vector<std::string> hooks;

private:
    double lo_, hi_;
};

// Delay line n's time, as the delay lines name it: prefix "D", suffix " time".
class LineTimeParam : public zevu::ParamNumbered {
public:
    void get_prefix(char* text, int cap) const override { zevu::copy_text(text, cap, "D"); }
    void get_suffix(char* text, int cap) const override { zevu::copy_text(text, cap, " time"); }
    void get_label(char* text, int cap) const override { zevu::copy_text(text, cap, "beat"); }
    double from_normalized(float n) const override { return n; }
    float to_normalized(double v) const override { return static_cast<float>(v); }
    void get_display(char* text, int cap, double) const override {
        zevu::copy_text(text, cap, "x");
    }
    // Refuses every text and returns 0.0.
    double parse(const char*, bool& ok) const override { return ok = false, 0.0; }
};

// Counts notifications and remembers the last source.
class CountingListener : public zevu::NotifiedInterface {
public:
    void notify(zevu::NotifierInterface* source) override {
        count.fetch_add(1, std::memory_order_relaxed);
        last.store(source, std::memory_order_relaxed);
    }
    std::atomic<int> count{0};
    std::atomic<zevu::NotifierInterface*> last{nullptr};
};

inline std::string name_of(const zevu::NormalizedParamInterface& p, int cap = 256) {
    // The buffer is filled in advance and strnlen stops at its end, so a name written without a
    // terminator still gives a bounded string.
    std::vector<char> buf(static_cast<std::size_t>(std::max(cap, 1)), '#');
    p.get_name(buf.data(), cap);
    return std::string(buf.data(), strnlen(buf.data(), buf.size()));
}

inline std::string display_of(const zevu::NormalizedParamInterface& p, double v) {
    char buf[128];
    p.get_display(buf, sizeof(buf), v);
    return buf;
}

} // namespace testing_support
