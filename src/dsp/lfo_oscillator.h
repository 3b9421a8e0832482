#pragma once

#include "dsp/control_block.h"

#include <cstdint>

// One LFO's oscillator, advanced once per control block. The phase runs over 0..16 per period;
// "Random" draws a new value once per period; the two noises draw one per control block (they
// move at the control rate) through one and two one-pole low-passes at one cycle per period.
class LfoOscillator {
public:
    enum Waveform {
        Sine,
        Triangle,
        Square,
        RampUp,
        CosUp,
        RampDown,
        CosDown,
        Random,
        BrownNoise,
        RedNoise,
        WaveformCount
    };

    LfoOscillator();

    void set_waveform(int w) { waveform_ = w; }
    int get_waveform() const { return waveform_; }
    void set_sample_rate(float rate);
    // Period in seconds; recomputes the phase increment and the noise coefficient.
    void set_period(double seconds);
    void set_phase(double phase) { phase_ = phase; }
    double get_phase() const { return phase_; }
    double get_increment() const { return increment_; }
    double get_noise_coefficient() const { return lp_coef_; }

    void advance(int n);
    // Back to phase 0 with cleared noise; the generator itself runs on.
    void restart();
    // Output -1..1 of the current waveform at the current phase.
    double value() const;

private:
    void recompute();
    void draw_white();

    int waveform_ = Sine;
    float sample_rate_ = 44100.0f;
    double period_ = 0.5;
    double phase_ = 0.0;
    double increment_ = 0.0;
    float random_ = 0.0f;
    int noise_counter_ = 0;
    std::uint32_t state_ = 1;
    float brown_ = 0.0f;
    float red_ = 0.0f;
    float lp_coef_ = 0.0f;
};
