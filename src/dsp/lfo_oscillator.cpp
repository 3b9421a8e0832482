/*
 * Derives the oscillator's phase step and noise low-pass coefficient from rate and period, and
 * maps the 0..16 phase to each waveform's output.
 */
#include "dsp/lfo_oscillator.h"

#include "dsp/lfo_sine_table.h"

#include <algorithm>
#include <cmath>
#include <numbers>

LfoOscillator::LfoOscillator() {
    (void)LfoSineTable::table();
    recompute();
}

void LfoOscillator::set_sample_rate(float rate) {
    sample_rate_ = rate;
    recompute();
}

void LfoOscillator::set_period(double seconds) {
    period_ = seconds;
    recompute();
}

void LfoOscillator::recompute() {
    // Sixteen phase units per period: at 44100 Hz and 0.5 s the step is 16 / 22050 per sample.
    increment_ = 16.0 / (static_cast<double>(sample_rate_) * period_);
    const double fr = static_cast<double>(sample_rate_) / ControlBlock;
    // The noise low-pass corner is one cycle per period, held to at most 0.4375 of the
    // control-block rate; the coefficient is a one-pole low-pass's with its -3 dB point there.
    const double f = std::min(1.0 / period_, 0.4375 * fr);
    const double g = 2.0 - std::cos(2.0 * std::numbers::pi * f / fr);
    lp_coef_ = static_cast<float>(1.0 - g + std::sqrt(g * g - 1.0));
}

void LfoOscillator::restart() {
    phase_ = 0.0;
    random_ = brown_ = red_ = 0.0f;
    noise_counter_ = 0;
    recompute();
}

double LfoOscillator::value() const {
    const double p = phase_;
    switch (waveform_) {
    case Sine: return LfoSineTable::eval(p);
    case Triangle: return std::fabs(p * 0.25 - 2.0) - 1.0;
    case Square: return p < 8.0 ? 1.0 : -1.0;
    case RampUp: return p * 0.125 - 1.0;
    case CosUp: return LfoSineTable::eval(std::fmod(p * 0.5 + 12.0, 16.0));
    case RampDown: return 1.0 - p * 0.125;
    case CosDown: return LfoSineTable::eval(p * 0.5 + 4.0);
    case Random: return random_;
    case BrownNoise: return brown_;
    case RedNoise: return red_;
    default: return 0.0;
    }
}
