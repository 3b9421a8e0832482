#pragma once

#include "dsp/control_block.h"

#include <cmath>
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

    // Moves on n samples, `times` times over (each step as one call would make it).
    void advance(int n, int times = 1);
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

// Inline: the idle state advances every unit once per control block and nothing else.
inline void LfoOscillator::draw_white() {
    state_ = (1103515245u * state_ + 12345u) & 0x7fffffffu;
    const float white =
        static_cast<float>((static_cast<double>(state_) - 1073741824.0) * (1.0 / 1073741824.0));
    random_ = white;
    brown_ += (white - brown_) * lp_coef_;
    red_ += (brown_ - red_) * lp_coef_;
}

inline void LfoOscillator::advance(int n, int times) {
    // One waveform test for all the steps: the idle state takes many at once.
    switch (waveform_) {
    case Random: {
        const double step = n * increment_;
        for (int k = 0; k < times; ++k) {
            phase_ += step;
            if (phase_ >= 16.0) {
                phase_ = std::fmod(phase_, 16.0);
                draw_white();
            }
        }
        break;
    }
    case BrownNoise:
    case RedNoise:
        for (int k = 0; k < times; ++k) {
            noise_counter_ += n;
            while (noise_counter_ >= ControlBlock) {
                noise_counter_ -= ControlBlock;
                draw_white();
            }
        }
        break;
    default: {
        // fmod only when the period wraps: it is the costly part of a running unit.
        const double step = n * increment_;
        double phase = phase_;
        for (int k = 0; k < times; ++k) {
            phase += step;
            if (phase >= 16.0) phase = std::fmod(phase, 16.0);
        }
        phase_ = phase;
        break;
    }
    }
}
