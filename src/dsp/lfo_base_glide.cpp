/*
 * Ramps the LFO's main value toward its target by a fixed step per sample.
 */
#include "dsp/lfo_base_glide.h"

void LfoBaseGlide::set_sample_rate(float rate) {
    // The ramp keeps its duration in seconds, not in samples.
    if (rate > 0.0f && sample_rate_ > 0.0f) increment_ *= sample_rate_ / rate;
    sample_rate_ = rate;
}

void LfoBaseGlide::set_target(double t) {
    target_ = t;
    if (glide_time_ == 0.0f) {
        current_ = t;
        increment_ = 0.0;
        return;
    }
    increment_ = (t - current_) / (static_cast<double>(sample_rate_) * glide_time_);
}

void LfoBaseGlide::step(int n) {
    current_ += n * increment_;
    // Once the ramp reaches or passes the target, current minus target shares the increment's
    // sign, so it lands exactly on the target and stops.
    if ((current_ - target_) * increment_ >= 0.0) {
        current_ = target_;
        increment_ = 0.0;
    }
}

void LfoBaseGlide::jump_to_target() {
    current_ = target_;
    increment_ = 0.0;
}
