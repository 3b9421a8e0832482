#pragma once

#include "dsp/control_block.h"

// Follows the RMS level of a signal with a 30 ms first-order low-pass on the squared samples
// (bilinear, cut-off 1/T). Run once per piece; the level is read after the piece's last sample.
class RmsFollower {
public:
    static constexpr float TimeConstant = 0.03f;
    static constexpr int MaxPiece = ControlBlock;

    RmsFollower() { set_sample_rate(44100.0f); }

    void set_sample_rate(float rate);
    void clear() { last_ax2_ = y_ = 0.0f; }
    // Pieces are at most a control block.
    float process(const float* x, int len);
    // The output of a stage that passed its input unchanged has the input's level history.
    void follow(const RmsFollower& other) { last_ax2_ = other.last_ax2_, y_ = other.y_; }

private:
    float a_ = 0.0f, b_ = 0.0f;
    float last_ax2_ = 0.0f; // a * x^2 of the piece's last sample
    float y_ = 0.0f;
    // decay_[j] = (-b)^j, and the weight of each sample of a piece in its last y, aligned so
    // that a piece of length len uses the table's last len entries.
    float decay_[MaxPiece + 1] = {};
    float weight_[MaxPiece] = {};
};
