#pragma once

// Joins the delay lines: writes each line's input (its own and the other line's fed-back
// returns plus the tap sum) and builds the output (pre-delay level times the tap sum plus the
// returns through each line's level and pan). Values set between control blocks are ramped
// across the next one. Switching the second line on or off blends the whole matrix between its
// one-line and two-line forms over a few blocks, so that line 2 fades in and out; holding the
// loop (sustain) fades the input out and the feedback up on an S-curve in the same way.
class FeedbackMatrix {
public:
    // How long the second line takes to fade in or out.
    static constexpr double LineFadeSeconds = 0.025;
    // How long a held loop takes to close or to open again.
    static constexpr double HoldFadeSeconds = 0.05;

    void set_sample_rate(float rate);
    void set_feedback(int line, float a);
    void set_level(int line, float l);
    void set_pan(int line, float p);
    void set_predelay_gain(float g);
    void set_cross(float s);
    void set_two_lines(bool on);
    void set_sustain(bool on);
    void set_mute(int line, bool on);

    void control_update();
    // Writes the lines' inputs for len samples: x are the returns, y the rings' write
    // positions, L and R the tap sum. y1 and x1 are used in two-line mode only.
    void write_pass(const float* x0, const float* x1, float* y0, float* y1, const float* L,
                    const float* R, int len);
    // Turns the tap sum in L and R into the output.
    void output_pass(const float* x0, const float* x1, float* L, float* R, int len);
    // In place of both passes for len samples of silence: the ramps move on.
    void skip(int len) { pos_ += len; }
    void reset();

    bool two_lines() const { return two_lines_; }
    // Nothing changed since the last control update and no fade is under way.
    bool settled() const {
        return !dirty_ && fade_pos_ == (two_lines_ ? fade_blocks_ : 0) && blend_ == blend_prev_ &&
               hold_pos_ == (sustain_ ? hold_blocks_ : 0) && hold_ == hold_prev_;
    }
    // After a control update replayed k samples into the block.
    void resume_at(int k) { pos_ = k; }
    // Whether line 2 runs in the coming control block: on, or still fading out.
    bool line2_runs_next() const { return two_lines_ || fade_pos_ > 0; }
    // Line 2's share of the two-line form at the end of the current control block, 0..1.
    float line2_blend() const { return blend_; }
    // How far the loop is held at the end of the current control block, 0..1.
    float hold() const { return hold_; }
    // The output gains of the returns: line 1 to left and right, line 2 to left and right.
    float out_gain(int k) const { return out_[k]; }
    float matrix(int k) const { return m_[k]; }
    float predelay_gain() const { return g_; }

private:
    void recompute();
    void advance_line2_fade();
    void advance_hold_fade();
    // The loop is held through the whole control block: no input, feedback 1.
    bool held_throughout() const { return hold_ >= 1.0f && hold_prev_ >= 1.0f; }
    void set_target(float& target, float v);

    struct Line {
        float fdbk = 0.5f, level = 1.0f, pan = 0.0f; // targets
    };
    Line target_[2];
    float g_target_ = 1.0f, cross_target_ = 0.0f;

    // Applied values at the end of the ramp, the values the ramp starts from, and steps.
    float m_[4] = {}, m_prev_[4] = {}, m_inc_[4] = {};
    float out_[4] = {}, out_prev_[4] = {}, out_inc_[4] = {};
    float g_ = 1.0f, g_prev_ = 1.0f, g_inc_ = 0.0f;
    // How much of the tap input the lines take: 0 while a held loop circulates.
    float w_ = 1.0f, w_prev_ = 1.0f, w_inc_ = 0.0f;
    int pos_ = 0; // samples into the control block, for the ramps

    // The one-line to two-line blend (audio thread only): fade_pos_ of fade_blocks_ control
    // blocks, blend_ = fade_pos_ / fade_blocks_ at the end of the block, blend_prev_ at its
    // start. The right tap sum goes to line 1 with weight 1 - blend and to line 2 with blend.
    int fade_blocks_ = 4, fade_pos_ = 0;
    float blend_ = 0.0f, blend_prev_ = 0.0f;
    bool line2_ = false;    // line 2 runs in this control block
    bool blending_ = false; // the blend is below 1 somewhere in this block while line 2 runs

    // The held loop's fade (audio thread only), counted like the line-2 blend; hold_ follows a
    // raised cosine of hold_pos_ / hold_blocks_, so the block-wise ramps meet without corners.
    int hold_blocks_ = 8, hold_pos_ = 0;
    float hold_ = 0.0f, hold_prev_ = 0.0f;

    bool two_lines_ = false, sustain_ = false, mute_[2] = {false, false};
    bool dirty_ = true, ramping_ = false;
};
