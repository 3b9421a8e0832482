#include "dsp/filter_stage.h"

#include "dsp/feed_forward.h"
#include "dsp/float4.h"
#include "dsp/round_half_away.h"
#include "dsp/take_flag.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr float AntiDenormal = 1e-20f;

// Parameter defaults and the automation levels the host sees.
constexpr double DefaultType = FilterStage::Resonator, DefaultCutoff = 1000.0, DefaultReso = 1.0,
                 DefaultQ = 1.0;
constexpr int TypeLevel = 4, CutoffLevel = 2, ResoLevel = 2, QLevel = 4;
constexpr float CutoffGlideSeconds = 0.1f;
// Samples whose input side is computed ahead at a time.
constexpr int Chunk = 64;

} // namespace

FilterStage::FilterStage() = default;
FilterStage::~FilterStage() = default;

void FilterStage::initialise(zevu::PluginInternal& plugin, int line_index) {
    type_param_ = make_numbered_param<ParamDlyFiltType>(DefaultType, TypeLevel, line_index);
    type_param_->listener = this;
    plugin.add_param(type_param_);
    cutoff_ = std::make_unique<zevu::FullLfoParam<CutoffModifier>>(
        plugin, make_numbered_param<ParamDlyFiltCutoff>(DefaultCutoff, CutoffLevel, line_index),
        this, zevu::lfo_automation_level(CutoffLevel), CutoffGlideSeconds);
    reso_ = std::make_unique<zevu::FullLfoParam<ResoModifier>>(
        plugin, make_numbered_param<ParamDlyFiltReso>(DefaultReso, ResoLevel, line_index), this,
        zevu::lfo_automation_level(ResoLevel));
    q_ = std::make_unique<zevu::FullLfoParam<QModifier>>(
        plugin, make_numbered_param<ParamDlyFiltQ>(DefaultQ, QLevel, line_index), this,
        zevu::lfo_automation_level(QLevel));
    take_type();
    take_modulated_values();
    design();
}

void FilterStage::reset_to_defaults() {
    type_param_->change_value(DefaultType);
    cutoff_->use_main()->change_value(DefaultCutoff);
    reso_->use_main()->change_value(DefaultReso);
    q_->use_main()->change_value(DefaultQ);
    for (zevu::FullLfoParamBase* lfo : {use_cutoff(), use_reso(), use_q()}) {
        lfo->reset_to_defaults();
        lfo->restart();
    }
    clear();
}

void FilterStage::set_sample_rate(float rate) {
    sample_rate_ = rate;
    for (zevu::FullLfoParamBase* lfo : {use_cutoff(), use_reso(), use_q()})
        lfo->set_sample_rate(rate);
    cutoff_hz_ = std::min(static_cast<float>(cutoff_->get_output()), 0.49f * sample_rate_);
    design();
    fade_len_ = std::max(1, static_cast<int>(std::lround(TypeFadeSeconds * rate)));
    fade_left_ = 0;
}

void FilterStage::notify(zevu::NotifierInterface*) {
    dirty_.store(true, std::memory_order_release);
}

void FilterStage::control_update(int n) {
    cutoff_->control_update(n);
    reso_->control_update(n);
    q_->control_update(n);
    if (take_flag(dirty_)) {
        take_modulated_values();
        design();
        type_unchecked_ = true;
    }
    // A type change waits for a running fade to finish, then fades in its turn.
    if (type_unchecked_ && fade_left_ == 0) {
        type_unchecked_ = false;
        const int type = round_half_away(type_param_->get_value());
        if (type != type_) start_type_fade(type);
    }
}

void FilterStage::start_type_fade(int type) {
    outgoing_ = load();
    outgoing_bypassed_ = is_bypassed();
    // A bypassed filter's history is stale; the new one starts from rest instead.
    if (outgoing_bypassed_) x1_ = x2_ = y1_ = y2_ = 0.0f;
    type_ = type;
    design();
    fade_left_ = fade_len_;
}

void FilterStage::resync() {
    cutoff_->update_period();
    reso_->update_period();
    q_->update_period();
}

void FilterStage::clear() {
    take_type();
    fade_left_ = 0;
    type_unchecked_ = false;
    take_modulated_values();
    design();
    x1_ = x2_ = y1_ = y2_ = 0.0f;
}

void FilterStage::clear_signal() {
    x1_ = x2_ = y1_ = y2_ = 0.0f;
    outgoing_.x1 = outgoing_.x2 = outgoing_.y1 = outgoing_.y2 = 0.0f;
}

void FilterStage::take_type() {
    type_ = static_cast<int>(std::lround(type_param_->get_value()));
}

void FilterStage::take_modulated_values() {
    cutoff_hz_ = std::min(static_cast<float>(cutoff_->get_output()), 0.49f * sample_rate_);
    gain_ = static_cast<float>(reso_->get_output());
    quality_ = static_cast<float>(q_->get_output());
}

void FilterStage::design() {
    // The analog prototype (B0 + B1 s + B2 s^2) / (1 + A1 s + s^2) of each response; for the
    // low- and high-pass the resonance acts as the quality factor.
    const double g = gain_, q = quality_;
    double B0 = 0, B1 = 0, B2 = 0, A1 = 1;
    switch (type_) {
    case LowPass: B0 = 1, A1 = 1.0 / g; break;
    case HighPass: B2 = 1, A1 = 1.0 / g; break;
    case Resonator: B0 = 1, B1 = g / q, B2 = 1, A1 = 1.0 / q; break;
    default: B1 = g / q, A1 = 1.0 / q; break;
    }
    // Bilinear transform, prewarped to the cutoff.
    const double K = 1.0 / std::tan(std::numbers::pi * cutoff_hz_ / sample_rate_);
    const double KK = K * K;
    const double norm = 1.0 / (1.0 + A1 * K + KK);
    b0_ = static_cast<float>((B0 + B1 * K + B2 * KK) * norm);
    b1_ = static_cast<float>(2.0 * (B0 - B2 * KK) * norm);
    b2_ = static_cast<float>((B0 - B1 * K + B2 * KK) * norm);
    a1_ = static_cast<float>(2.0 * (1.0 - KK) * norm);
    a2_ = static_cast<float>((1.0 - A1 * K + KK) * norm);
}

// Everything but the a1 term is known before the previous output, so the chain from sample to
// sample is one multiply and one subtraction. Every sample gets the same arithmetic,
// anti-denormal offset included, however the pieces are cut: the host's block size must not
// change the sound.
inline float FilterStage::Biquad::step(float x) {
    const float y = feedback((b0 * x + b1 * x1) + b2 * x2);
    x2 = x1;
    x1 = x;
    return y;
}

// The rest of a step once its input side ff is known.
inline float FilterStage::Biquad::feedback(float ff) {
    const float y = ((ff - a2 * y2) + AntiDenormal) - a1 * y1;
    y2 = y1;
    y1 = y;
    return y;
}

// The input history after x[0..n) went through.
inline void FilterStage::Biquad::took(const float* x, int n) {
    if (n >= 2) {
        x2 = x[n - 2];
        x1 = x[n - 1];
    } else if (n == 1) {
        x2 = x1;
        x1 = x[0];
    }
}

inline FilterStage::Biquad FilterStage::load() const {
    return {b0_, b1_, b2_, a1_, a2_, x1_, x2_, y1_, y2_};
}

inline void FilterStage::store(const Biquad& q) {
    x1_ = q.x1, x2_ = q.x2, y1_ = q.y1, y2_ = q.y2;
}

void FilterStage::run(const float* in, float* out, int len) {
    Biquad q = load();
    float ff[Chunk];
    for (int at = 0; at < len; at += Chunk) {
        const int n = std::min(Chunk, len - at);
        feed_forward(in + at, n, q.b0, q.b1, q.b2, q.x1, q.x2, ff);
        q.took(in + at, n);
#pragma GCC unroll 2
        for (int i = 0; i < n; ++i)
            out[at + i] = q.feedback(ff[i]);
    }
    store(q);
}

int FilterStage::run_type_fade(float* buf, int len) {
    // Both types run on the same input; the output moves from the old to the new in a straight
    // line, which keeps their sum steady where the two responses agree.
    const int n = std::min(len, fade_left_);
    const bool in_bypassed = is_bypassed();
    Biquad q = load();
    Biquad o = outgoing_;
    const float step = 1.0f / static_cast<float>(fade_len_);
    const int done = fade_len_ - fade_left_;
    for (int i = 0; i < n; ++i) {
        const float x = buf[i];
        const float yn = in_bypassed ? x : q.step(x);
        const float yo = outgoing_bypassed_ ? x : o.step(x);
        const float w = static_cast<float>(done + i + 1) * step;
        buf[i] = yo + w * (yn - yo);
    }
    if (!in_bypassed) store(q);
    outgoing_ = o;
    fade_left_ -= n;
    return n;
}

void FilterStage::process_pair(FilterStage& a, float* buf_a, FilterStage& b, float* buf_b,
                               int len) {
    if (a.is_bypassed() || b.is_bypassed() || a.fade_left_ > 0 || b.fade_left_ > 0) {
        a.process_in_place(buf_a, len);
        b.process_in_place(buf_b, len);
        return;
    }
    // The input sides ahead in lanes, per line; then the two recursions side by side in two
    // lanes of one vector, with feedback()'s arithmetic in each: as two scalar recursions they
    // need more registers than a 32-bit build has, and a previous output kept in memory puts a
    // store and a load on the recursion's path.
    Biquad qa{a.b0_, a.b1_, a.b2_, a.a1_, a.a2_, a.x1_, a.x2_, a.y1_, a.y2_};
    Biquad qb{b.b0_, b.b1_, b.b2_, b.a1_, b.a2_, b.x1_, b.x2_, b.y1_, b.y2_};
    const Float4 a1 = {qa.a1, qb.a1, 0.0f, 0.0f}, a2 = {qa.a2, qb.a2, 0.0f, 0.0f};
    Float4 y1 = {qa.y1, qb.y1, 0.0f, 0.0f}, y2 = {qa.y2, qb.y2, 0.0f, 0.0f};
    float ff_a[Chunk], ff_b[Chunk];
    for (int at = 0; at < len; at += Chunk) {
        const int n = std::min(Chunk, len - at);
        float* xa = buf_a + at;
        float* xb = buf_b + at;
        feed_forward(xa, n, qa.b0, qa.b1, qa.b2, qa.x1, qa.x2, ff_a);
        feed_forward(xb, n, qb.b0, qb.b1, qb.b2, qb.x1, qb.x2, ff_b);
        qa.took(xa, n);
        qb.took(xb, n);
        for (int i = 0; i < n; ++i) {
            const Float4 ff = {ff_a[i], ff_b[i], 0.0f, 0.0f};
            const Float4 y = ((ff - a2 * y2) + AntiDenormal) - a1 * y1;
            y2 = y1;
            y1 = y;
            xa[i] = y[0];
            xb[i] = y[1];
        }
    }
    a.x1_ = qa.x1, a.x2_ = qa.x2, a.y1_ = y1[0], a.y2_ = y2[0];
    b.x1_ = qb.x1, b.x2_ = qb.x2, b.y1_ = y1[1], b.y2_ = y2[1];
}

void FilterStage::process_from(const float* in, float* out, int len) {
    if (is_bypassed() || fade_left_ > 0) {
        std::memcpy(out, in, sizeof(float) * static_cast<std::size_t>(len));
        process_in_place(out, len);
    } else {
        run(in, out, len);
    }
}

void FilterStage::process_in_place(float* buf, int len) {
    int done = 0;
    if (fade_left_ > 0) done = run_type_fade(buf, len);
    if (!is_bypassed()) run(buf + done, buf + done, len - done);
}
