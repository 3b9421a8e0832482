/*
 * Runs a first-order shelf over a delay line's buffer, with coefficients designed on the control
 * side from the cutoff and level parameters. A parameter change reaches notify, which raises
 * dirty_, and the next control_update takes the flag and redesigns. Processing copies the
 * coefficients and history into a local OnePole, which fills each chunk's input terms first and
 * then runs the recursion, and afterwards writes the history back.
 */
#include "dsp/shelf_stage.h"

#include "dsp/feed_forward.h"
#include "dsp/take_flag.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A level of 1.0 is at or above BypassLevel, so a stage left at its defaults is bypassed.
constexpr double DefaultCutoff = 4000.0, DefaultLevel = 1.0;
constexpr int AutomationLevel = 10;
constexpr float AntiDenormal = 1e-20f;

} // namespace

ShelfStage::ShelfStage() = default;
ShelfStage::~ShelfStage() = default;

void ShelfStage::initialise(zevu::PluginInternal& plugin, int line_index) {
    cutoff_param_ =
        make_numbered_param<ParamDlyHsCutoff>(DefaultCutoff, AutomationLevel, line_index);
    level_param_ = make_numbered_param<ParamDlyHsLvl>(DefaultLevel, AutomationLevel, line_index);
    cutoff_param_->listener = this;
    level_param_->listener = this;
    plugin.add_param(cutoff_param_);
    plugin.add_param(level_param_);
    clear();
}

void ShelfStage::reset_to_defaults() {
    cutoff_param_->change_value(DefaultCutoff);
    level_param_->change_value(DefaultLevel);
    clear();
}

// Takes the parameters again before designing, since the cutoff's cap depends on the rate.
void ShelfStage::set_sample_rate(float rate) {
    sample_rate_ = rate;
    take_params();
    design();
}

void ShelfStage::notify(zevu::NotifierInterface*) {
    // Release here pairs with the acquire exchange in take_flag, so control_update sees whatever
    // was stored before the change.
    dirty_.store(true, std::memory_order_release);
}

void ShelfStage::control_update(int) {
    if (take_flag(dirty_)) {
        take_params();
        design();
    }
}

void ShelfStage::clear() {
    take_params();
    design();
    x1_ = y1_ = 0.0f;
}

void ShelfStage::take_params() {
    // The cap keeps the cutoff below half the rate so the tangent in design stays finite and
    // positive: at 44100 the cap is 21609 Hz, above the parameter's 20000 Hz top.
    cutoff_hz_ = std::min(static_cast<float>(cutoff_param_->get_value()), 0.49f * sample_rate_);
    level_ = static_cast<float>(level_param_->get_value());
}

void ShelfStage::design() {
    // (1 + G s) / (1 + s), bilinear with the cutoff prewarped.
    const double K = 1.0 / std::tan(std::numbers::pi * cutoff_hz_ / sample_rate_);
    const double g = level_;
    // DC gain is (b0 + b1) / (1 + a1) = 1, and the gain at half the rate is (b0 - b1) / (1 - a1) =
    // g. At a quarter of the rate K = 1, so g = 0.5 gives b0 = 0.75, b1 = 0.25 and a1 = 0.
    const double norm = 1.0 / (1.0 + K);
    b0_ = static_cast<float>((1.0 + g * K) * norm);
    b1_ = static_cast<float>((1.0 - g * K) * norm);
    a1_ = static_cast<float>((1.0 - K) * norm);
}

namespace {

// One first-order section in registers; only the a1 term waits for the previous output, so
// the input side is computed ahead for a chunk at a time.
struct OnePole {
    float b0, b1, a1, x1, y1;
    void run(float* buf, int len) {
        constexpr int Chunk = 64;
        float ff[Chunk];
        for (int at = 0; at < len; at += Chunk)
            run_chunk(buf + at, std::min(Chunk, len - at), ff);
    }
    void run_chunk(float* x, int n, float* ff) {
        feed_forward(x, n, b0, b1, AntiDenormal, x1, ff);
        // This is taken before the loop below overwrites x with outputs; n is at least 1, since at
        // < len.
        x1 = x[n - 1];
        for (int i = 0; i < n; ++i)
            x[i] = feedback(ff[i]);
    }
    float feedback(float ff) {
        const float y = ff - a1 * y1;
        y1 = y;
        return y;
    }
};

} // namespace

void ShelfStage::process(float* buf, int len) {
    // A bypassed stage leaves buf and its history as they are.
    if (is_bypassed()) return;
    OnePole s{b0_, b1_, a1_, x1_, y1_};
    s.run(buf, len);
    x1_ = s.x1;
    y1_ = s.y1;
}

void ShelfStage::process_pair(ShelfStage& a, float* buf_a, ShelfStage& b, float* buf_b, int len) {
    if (a.is_bypassed() || b.is_bypassed()) {
        a.process(buf_a, len);
        b.process(buf_b, len);
        return;
    }
    OnePole sa{a.b0_, a.b1_, a.a1_, a.x1_, a.y1_};
    OnePole sb{b.b0_, b.b1_, b.a1_, b.x1_, b.y1_};
    constexpr int Chunk = 64;
    float ff_a[Chunk], ff_b[Chunk];
    for (int at = 0; at < len; at += Chunk) {
        const int n = std::min(Chunk, len - at);
        float* xa = buf_a + at;
        float* xb = buf_b + at;
        feed_forward(xa, n, sa.b0, sa.b1, AntiDenormal, sa.x1, ff_a);
        feed_forward(xb, n, sb.b0, sb.b1, AntiDenormal, sb.x1, ff_b);
        sa.x1 = xa[n - 1];
        sb.x1 = xb[n - 1];
        // Two independent chains in one loop: each waits on its own previous output while the
        // other computes.
#pragma GCC unroll 2
        for (int i = 0; i < n; ++i) {
            xa[i] = sa.feedback(ff_a[i]);
            xb[i] = sb.feedback(ff_b[i]);
        }
    }
    a.x1_ = sa.x1, a.y1_ = sa.y1;
    b.x1_ = sb.x1, b.y1_ = sb.y1;
}
