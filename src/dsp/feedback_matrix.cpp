#include "dsp/feedback_matrix.h"

#include "dsp/control_block.h"
#include "dsp/float4.h"

#include <algorithm>
#include <cmath>

void FeedbackMatrix::set_target(float& target, float v) {
    if (target != v) {
        target = v;
        dirty_ = true;
    }
}

void FeedbackMatrix::set_feedback(int line, float a) {
    set_target(target_[line].fdbk, a);
}
void FeedbackMatrix::set_level(int line, float l) {
    set_target(target_[line].level, l);
}
void FeedbackMatrix::set_pan(int line, float p) {
    set_target(target_[line].pan, p);
}
void FeedbackMatrix::set_predelay_gain(float g) {
    set_target(g_target_, g);
}
void FeedbackMatrix::set_cross(float s) {
    set_target(cross_target_, s);
}

void FeedbackMatrix::set_two_lines(bool on) {
    two_lines_ = on;
    dirty_ = true;
}

void FeedbackMatrix::set_sustain(bool on) {
    sustain_ = on;
    dirty_ = true;
}

void FeedbackMatrix::set_mute(int line, bool on) {
    mute_[line] = on;
    dirty_ = true;
}

void FeedbackMatrix::set_sample_rate(float rate) {
    fade_blocks_ =
        std::max(1, static_cast<int>(std::lround(LineFadeSeconds * rate / ControlBlock)));
    fade_pos_ = two_lines_ ? fade_blocks_ : 0;
    blend_ = blend_prev_ = two_lines_ ? 1.0f : 0.0f;
    hold_blocks_ =
        std::max(1, static_cast<int>(std::lround(HoldFadeSeconds * rate / ControlBlock)));
    hold_pos_ = sustain_ ? hold_blocks_ : 0;
    hold_ = hold_prev_ = sustain_ ? 1.0f : 0.0f;
}

void FeedbackMatrix::advance_line2_fade() {
    blend_prev_ = blend_;
    const int goal = two_lines_ ? fade_blocks_ : 0;
    if (fade_pos_ != goal) {
        fade_pos_ += goal > fade_pos_ ? 1 : -1;
        dirty_ = true;
    }
    // Counted in whole blocks so that both ends are exactly 0 and 1: the steady forms are the
    // plain one-line and two-line matrices.
    blend_ = static_cast<float>(fade_pos_) / static_cast<float>(fade_blocks_);
    line2_ = fade_pos_ > 0 || blend_prev_ > 0.0f;
    blending_ = line2_ && (blend_ < 1.0f || blend_prev_ < 1.0f);
}

void FeedbackMatrix::advance_hold_fade() {
    hold_prev_ = hold_;
    const int goal = sustain_ ? hold_blocks_ : 0;
    if (hold_pos_ == goal) return;
    hold_pos_ += goal > hold_pos_ ? 1 : -1;
    dirty_ = true;
    // Exactly 0 and 1 at the ends, where the plain and the held matrices apply.
    constexpr double pi = 3.14159265358979323846;
    hold_ = hold_pos_ == hold_blocks_
                ? 1.0f
                : static_cast<float>(0.5 - 0.5 * std::cos(pi * hold_pos_ / hold_blocks_));
}

void FeedbackMatrix::control_update() {
    pos_ = 0;
    std::copy(m_, m_ + 4, m_prev_);
    std::copy(out_, out_ + 4, out_prev_);
    g_prev_ = g_;
    w_prev_ = w_;
    ramping_ = false;
    advance_line2_fade();
    advance_hold_fade();
    if (dirty_) {
        recompute();
        dirty_ = false;
        ramping_ = true;
    }
}

void FeedbackMatrix::recompute() {
    float a0 = target_[0].fdbk, a1 = target_[1].fdbk;
    float l0 = target_[0].level, l1 = target_[1].level;
    float g = g_target_;
    const float s = cross_target_;
    // Held: feedback 1 and the pre-delay cut; on the way, part of the way.
    const float h = hold_;
    if (h >= 1.0f) {
        a0 = a1 = 1.0f;
        g = 0.0f;
    } else if (h > 0.0f) {
        a0 += h * (1.0f - a0);
        a1 += h * (1.0f - a1);
        g *= 1.0f - h;
    }
    if (mute_[0]) l0 = 0.0f;
    if (mute_[1]) l1 = 0.0f;
    // Blended between the one-line form (line 1 feeds back alone) and the two-line form; at
    // blend 0 and 1 these are exactly the two forms.
    const float e = blend_;
    m_[0] = (1.0f - e * s) * a0; // line 1 to line 1
    m_[1] = e * s * a0;          // line 1 to line 2
    m_[2] = e * s * a1;          // line 2 to line 1
    m_[3] = e * (1.0f - s) * a1; // line 2 to line 2
    // Each line is heard as its share of what is written back, through its own level and pan.
    const float q0 = (target_[0].pan + 1.0f) * 0.5f, q1 = (target_[1].pan + 1.0f) * 0.5f;
    const float pL1 = (1.0f - q0) * l0, pR1 = q0 * l0, pL2 = (1.0f - q1) * l1, pR2 = q1 * l1;
    out_[0] = pL1 * m_[0] + pL2 * m_[1];
    out_[1] = pR1 * m_[0] + pR2 * m_[1];
    out_[2] = pL1 * m_[2] + pL2 * m_[3];
    out_[3] = pR1 * m_[2] + pR2 * m_[3];
    g_ = g;
    w_ = 1.0f - h;
    constexpr float step = 1.0f / ControlBlock;
    for (int k = 0; k < 4; ++k) {
        m_inc_[k] = (m_[k] - m_prev_[k]) * step;
        out_inc_[k] = (out_[k] - out_prev_[k]) * step;
    }
    g_inc_ = (g_ - g_prev_) * step;
    w_inc_ = (w_ - w_prev_) * step;
}

void FeedbackMatrix::reset() {
    // A reset starts from silence: no fade is needed, and nothing ramps from the values before
    // it, so a reset instance sounds as a new one given the same parameters.
    fade_pos_ = two_lines_ ? fade_blocks_ : 0;
    blend_ = blend_prev_ = two_lines_ ? 1.0f : 0.0f;
    hold_pos_ = sustain_ ? hold_blocks_ : 0;
    hold_ = hold_prev_ = sustain_ ? 1.0f : 0.0f;
    line2_ = two_lines_;
    blending_ = false;
    recompute();
    dirty_ = false;
    std::copy(m_, m_ + 4, m_prev_);
    std::copy(out_, out_ + 4, out_prev_);
    g_prev_ = g_;
    w_prev_ = w_;
    std::fill(m_inc_, m_inc_ + 4, 0.0f);
    std::fill(out_inc_, out_inc_ + 4, 0.0f);
    g_inc_ = 0.0f;
    w_inc_ = 0.0f;
    ramping_ = false;
    pos_ = 0;
}

namespace {

inline float load(const float* p, float) {
    return *p;
}
inline Float4 load(const float* p, Float4) {
    return load4(p);
}
inline void store(float* p, float v) {
    *p = v;
}
inline void store(float* p, Float4 v) {
    store4(p, v);
}

} // namespace

#include "dsp/matrix_lanes.h"

void FeedbackMatrix::write_pass(const float* x0, const float* x1, float* y0, float* y1,
                                const float* L, const float* R, int len) {
    const bool ramp = ramping_;
    const float* m = ramp ? m_prev_ : m_;
    MatrixWrite a{};
    a.x0 = x0, a.x1 = x1, a.y0 = y0, a.y1 = y1, a.L = L, a.R = R;
    for (int k = 0; k < 4; ++k) {
        a.m[k] = m[k];
        a.d[k] = ramp ? m_inc_[k] : 0.0f;
    }
    // A held loop taking over or letting go: the input fades while the gains move, so the
    // loop closes on a crossfade instead of a seam that clicks on every pass.
    a.input_moves = ramp && w_inc_ != 0.0f;
    a.w0 = w_prev_, a.dw = w_inc_;
    a.rb = blending_ ? blend_prev_ : 1.0f;
    a.rd = blending_ ? (blend_ - blend_prev_) / ControlBlock : 0.0f;
    a.wb = a.input_moves ? a.w0 : w_, a.wd = a.input_moves ? a.dw : 0.0f;
    a.t0 = static_cast<float>(pos_);
    a.line2 = line2_, a.held = held_throughout(), a.ramp = ramp, a.blending = blending_;
    int j = matrix_write_wide(a, len);
    matrix_lanes::write<Float4, 4>(a, j, len);
    matrix_lanes::write<float, 1>(a, j, len);
}

void FeedbackMatrix::output_pass(const float* x0, const float* x1, float* L, float* R, int len) {
    MatrixOutput a{};
    a.x0 = x0, a.x1 = x1, a.L = L, a.R = R;
    const float* o = ramping_ ? out_prev_ : out_;
    for (int k = 0; k < 4; ++k) {
        a.o[k] = o[k];
        a.d[k] = ramping_ ? out_inc_[k] : 0.0f;
    }
    a.g = ramping_ ? g_prev_ : g_;
    a.dg = ramping_ ? g_inc_ : 0.0f;
    a.t0 = static_cast<float>(pos_);
    a.line2 = line2_, a.ramping = ramping_;
    int j = matrix_output_wide(a, len);
    matrix_lanes::output<Float4, 4>(a, j, len);
    matrix_lanes::output<float, 1>(a, j, len);
    pos_ += len;
}
