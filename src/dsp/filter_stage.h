#pragma once

#include "dsp/full_lfo_param.h"
#include "dsp/lfo_modifiers.h"
#include "dsp/stage_params.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

// A delay line's second-order filter: low-pass, high-pass, resonator (a bell) or band-pass,
// with LFOs on cutoff, resonance and Q. Coefficients change at most once per control block and
// the history is kept across redesigns, so sweeps stay continuous. A new type is crossfaded in:
// the outgoing filter keeps running for TypeFadeSeconds while its output fades out.
class FilterStage : public zevu::NotifiedInterface, public zevu::NotifierInterface {
public:
    struct CutoffLimits {
        static constexpr double lo = 40.0, hi = 10240.0;
    };
    struct ResoLimits {
        static constexpr double lo = 0.0625, hi = 16.0;
    };
    struct QLimits {
        static constexpr double lo = 0.1, hi = 10.0;
    };
    using CutoffModifier = LfoOctaveModifier<CutoffLimits>;
    using ResoModifier = LfoOctaveModifier<ResoLimits>;
    using QModifier = LfoOctaveModifier<QLimits>;
    enum Type { LowPass, HighPass, Resonator, BandPass };
    static constexpr double TypeFadeSeconds = 0.02;

    FilterStage();
    ~FilterStage() override;

    // Creates and registers the type, then cutoff, resonance and Q with their LFO parameters.
    void initialise(zevu::PluginInternal& plugin, int line_index);
    void reset_to_defaults();
    void set_sample_rate(float rate);
    void control_update(int n);
    void resync();
    void clear();
    // Audio thread; forgets the signal history (this filter's and a fading one's) only.
    void clear_signal();

    // From the line's ring (a piece that never wraps) into the stage buffer.
    void process_from(const float* in, float* out, int len);
    // After the line filled the stage buffer by interpolation.
    void process_in_place(float* buf, int len);
    // Two lines' filters over their buffers at once, the same samples as one after the other.
    static void process_pair(FilterStage& a, float* buf_a, FilterStage& b, float* buf_b, int len);
    // Audio thread: a type change's fade moves on by len samples, as if they were processed.
    void skip(int len) { fade_left_ -= std::min(len, fade_left_); }

    bool is_bypassed() const { return type_ == Resonator && std::fabs(gain_ - 1.0f) <= 0.05f; }
    int type() const { return type_; }
    bool is_changing_type() const { return fade_left_ > 0; }
    float effective_cutoff() const { return cutoff_hz_; }

    ParamDlyFiltType* use_type() const { return type_param_.get(); }
    zevu::FullLfoParamBase* use_cutoff() const { return cutoff_.get(); }
    zevu::FullLfoParamBase* use_reso() const { return reso_.get(); }
    zevu::FullLfoParamBase* use_q() const { return q_.get(); }

    void notify(zevu::NotifierInterface* source) override;
    // What a parameter change raises for the next control update (the idle state watches it).
    std::atomic<bool>& change_flag() { return dirty_; }
    // Audio thread: no type change waits or fades.
    bool settled() const { return !type_unchecked_ && fade_left_ == 0; }

private:
    // One biquad's coefficients and history, held in registers while a buffer runs.
    struct Biquad {
        float b0, b1, b2, a1, a2, x1, x2, y1, y2;
        float step(float x);
        float feedback(float ff);
        void took(const float* x, int n);
    };

    void take_type();
    void take_modulated_values();
    void design();
    void start_type_fade(int type);
    void run(const float* in, float* out, int len);
    // The first samples of a buffer while a type change fades; returns how many it did.
    int run_type_fade(float* buf, int len);
    Biquad load() const;
    void store(const Biquad& q);

    std::shared_ptr<ParamDlyFiltType> type_param_;
    std::unique_ptr<zevu::FullLfoParam<CutoffModifier>> cutoff_;
    std::unique_ptr<zevu::FullLfoParam<ResoModifier>> reso_;
    std::unique_ptr<zevu::FullLfoParam<QModifier>> q_;

    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
    float sample_rate_ = 44100.0f;
    float cutoff_hz_ = 1000.0f;
    int type_ = Resonator;
    float gain_ = 1.0f;
    float quality_ = 1.0f;
    // The outgoing type's filter while a type change fades (audio thread only): fade_left_
    // samples of fade_len_ remain.
    Biquad outgoing_{};
    bool outgoing_bypassed_ = false;
    int fade_len_ = 882, fade_left_ = 0;
    // A parameter changed since the type was last compared (audio thread only).
    bool type_unchecked_ = false;
    std::atomic<bool> dirty_{false};
};
