#pragma once

// The LFO's copy of its main parameter. With a glide time (the filter cutoff's 0.1 s) a new
// value arrives as a straight ramp evaluated per control block; without one it is taken at once.
class LfoBaseGlide {
public:
    explicit LfoBaseGlide(float glide_time = 0.0f) : glide_time_(glide_time) {}

    void set_sample_rate(float rate);
    void set_target(double t);
    // Inline for the common case of no glide under way.
    void advance(int n) {
        if (increment_ != 0.0) step(n);
    }
    void jump_to_target();

    double current() const { return current_; }
    double target() const { return target_; }
    double increment() const { return increment_; }

private:
    void step(int n);

    float glide_time_;
    float sample_rate_ = 44100.0f;
    double current_ = 0.0;
    double target_ = 0.0;
    double increment_ = 0.0;
};
