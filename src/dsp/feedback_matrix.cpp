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

// One loop body for four samples at a time and for the rest one by one: each lane does the
// very arithmetic of the single sample, so the width changes no bit. t is the position in the
// control block.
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
template <class Body> inline void for_lanes(int len, float t0, Body&& body) {
    int j = 0;
    // Positions in the block are small whole numbers: stepping them by four is exact.
    Float4 t = splat4(t0) + Float4{0.0f, 1.0f, 2.0f, 3.0f};
    for (; j + 4 <= len; j += 4, t += 4.0f)
        body(j, t);
    for (; j < len; ++j)
        body(j, t0 + static_cast<float>(j));
}

} // namespace

void FeedbackMatrix::write_pass(const float* x0, const float* x1, float* y0, float* y1,
                                const float* L, const float* R, int len) {
    const bool ramp = ramping_;
    const float* m = ramp ? m_prev_ : m_;
    const float t0 = static_cast<float>(pos_);
    const float d0 = ramp ? m_inc_[0] : 0.0f, d1 = ramp ? m_inc_[1] : 0.0f;
    const float d2 = ramp ? m_inc_[2] : 0.0f, d3 = ramp ? m_inc_[3] : 0.0f;
    const float m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3];
    // A held loop taking over or letting go: the input fades while the gains move, so the
    // loop closes on a crossfade instead of a seam that clicks on every pass.
    const bool input_moves = ramp && w_inc_ != 0.0f;
    const float w0 = w_prev_, dw = w_inc_;
    if (!line2_) {
        if (input_moves)
            for_lanes(len, t0, [&](int j, auto t) {
                store(y0 + j, (m0 + d0 * t) * load(x0 + j, t) +
                                  (w0 + dw * t) * (load(L + j, t) + load(R + j, t)));
            });
        else if (held_throughout())
            for_lanes(len, t0,
                      [&](int j, auto t) { store(y0 + j, (m0 + d0 * t) * load(x0 + j, t)); });
        else if (!ramp)
            for_lanes(len, t0, [&](int j, auto t) {
                store(y0 + j, m0 * load(x0 + j, t) + load(L + j, t) + load(R + j, t));
            });
        else
            for_lanes(len, t0, [&](int j, auto t) {
                store(y0 + j, (m0 + d0 * t) * load(x0 + j, t) + load(L + j, t) + load(R + j, t));
            });
        return;
    }
    if (held_throughout()) {
        for_lanes(len, t0, [&](int j, auto t) {
            const auto a = load(x0 + j, t), b = load(x1 + j, t);
            store(y0 + j, (m0 + d0 * t) * a + (m2 + d2 * t) * b);
            store(y1 + j, (m3 + d3 * t) * b + (m1 + d1 * t) * a);
        });
        return;
    }
    if (blending_ || input_moves) {
        // The right tap sum moves from line 1 to line 2 with the blend.
        const float rb = blending_ ? blend_prev_ : 1.0f;
        const float rd = blending_ ? (blend_ - blend_prev_) / ControlBlock : 0.0f;
        const float wb = input_moves ? w0 : w_, wd = input_moves ? dw : 0.0f;
        for_lanes(len, t0, [&](int j, auto t) {
            const auto r = rb + rd * t, w = wb + wd * t;
            const auto a = load(x0 + j, t), b = load(x1 + j, t), right = load(R + j, t);
            store(y0 + j, (m0 + d0 * t) * a + (m2 + d2 * t) * b +
                              w * (load(L + j, t) + (1.0f - r) * right));
            store(y1 + j, (m3 + d3 * t) * b + (m1 + d1 * t) * a + w * r * right);
        });
        return;
    }
    if (!ramp) {
        // Gains without a ramp: m + 0 * t is m to the bit.
        for_lanes(len, t0, [&](int j, auto t) {
            const auto a = load(x0 + j, t), b = load(x1 + j, t);
            store(y0 + j, m0 * a + m2 * b + load(L + j, t));
            store(y1 + j, m3 * b + m1 * a + load(R + j, t));
        });
        return;
    }
    for_lanes(len, t0, [&](int j, auto t) {
        const auto a = load(x0 + j, t), b = load(x1 + j, t);
        store(y0 + j, (m0 + d0 * t) * a + (m2 + d2 * t) * b + load(L + j, t));
        store(y1 + j, (m3 + d3 * t) * b + (m1 + d1 * t) * a + load(R + j, t));
    });
}

void FeedbackMatrix::output_pass(const float* x0, const float* x1, float* L, float* R, int len) {
    const float* o = ramping_ ? out_prev_ : out_;
    const float g = ramping_ ? g_prev_ : g_;
    const float t0 = static_cast<float>(pos_);
    const float dg = ramping_ ? g_inc_ : 0.0f;
    const float d0 = ramping_ ? out_inc_[0] : 0.0f, d1 = ramping_ ? out_inc_[1] : 0.0f;
    const float d2 = ramping_ ? out_inc_[2] : 0.0f, d3 = ramping_ ? out_inc_[3] : 0.0f;
    const float o0 = o[0], o1 = o[1], o2 = o[2], o3 = o[3];
    if (!ramping_) {
        // Gains without a ramp: g + 0 * t is g to the bit.
        if (!line2_)
            for_lanes(len, t0, [&](int j, auto t) {
                const auto a = load(x0 + j, t);
                store(L + j, g * load(L + j, t) + o0 * a);
                store(R + j, g * load(R + j, t) + o1 * a);
            });
        else
            for_lanes(len, t0, [&](int j, auto t) {
                const auto a = load(x0 + j, t), b = load(x1 + j, t);
                store(L + j, g * load(L + j, t) + o0 * a + o2 * b);
                store(R + j, g * load(R + j, t) + o1 * a + o3 * b);
            });
        pos_ += len;
        return;
    }
    if (!line2_) {
        for_lanes(len, t0, [&](int j, auto t) {
            const auto gj = g + dg * t;
            const auto a = load(x0 + j, t);
            store(L + j, gj * load(L + j, t) + (o0 + d0 * t) * a);
            store(R + j, gj * load(R + j, t) + (o1 + d1 * t) * a);
        });
    } else {
        for_lanes(len, t0, [&](int j, auto t) {
            const auto gj = g + dg * t;
            const auto a = load(x0 + j, t), b = load(x1 + j, t);
            store(L + j, gj * load(L + j, t) + (o0 + d0 * t) * a + (o2 + d2 * t) * b);
            store(R + j, gj * load(R + j, t) + (o1 + d1 * t) * a + (o3 + d3 * t) * b);
        });
    }
    pos_ += len;
}
