#pragma once

#include "dsp/full_lfo_param.h"
#include "dsp/lfo_modifiers.h"
#include "dsp/network_params.h"

#include <atomic>
#include <memory>

class TimeUnitConverter;

// One tap of the stereo pre-delay: reads the input ring at its own delay, pans and mixes it into
// the tap sum. Delay changes glide (a small pitch change) or, when too fast, crossfade; gain
// changes ramp across the control block.
class TapUnit : public zevu::NotifiedInterface, public zevu::NotifierInterface {
public:
    struct TimeLimits {
        static constexpr double lo = 0.0, hi = 4.0;
    };
    using TimeModifier = LfoScaleModifier<TimeLimits>;
    using LvlModifier = LfoScaleModifier<UnitLimits>;
    using PanModifier = LfoPanModifier;
    static constexpr double MaxGlideSpeed = 1.25;

    TapUnit();
    ~TapUnit() override;

    // Registers time, level and pan, each followed by its three LFO parameters.
    void initialise(zevu::PluginInternal& plugin, int index);
    void reset_to_defaults();
    void set_sample_rate(float rate, int max_delay);
    void control_update(int n);
    // Re-times the LFOs; the new delay arrives at the next control block like any change.
    void resync();
    // The tap's part of clearing the ring: LFOs restarted, delay and gains at their targets at
    // once, with no glide or ramp left.
    void reset();

    // Mixes len frames into L and R (writing when first, else adding) from the interleaved
    // ring, whose newest frame block starts at wi; k is the position in the control block.
    // The ring carries a copy of its first frame after its last.
    // Answers false when the tap is silent and did nothing.
    bool process(const float* ring, int mask, int wi, int k, int len, float* L, float* R,
                 bool first);

    int target_delay() const { return target_delay_; }
    float level() const { return level_; }
    float pan() const { return pan_; }

    zevu::FullLfoParamBase* use_time() const { return time_.get(); }
    zevu::FullLfoParamBase* use_level() const { return level_lfo_.get(); }
    zevu::FullLfoParamBase* use_pan() const { return pan_lfo_.get(); }

    void notify(zevu::NotifierInterface* source) override;
    // What a parameter change raises for the next control update (the idle state watches it).
    std::atomic<bool>& change_flag() { return dirty_; }

private:
    void compute_targets();
    int delay_from_beats(double beats) const;
    template <bool First, bool Steady, class Read, class Read4>
    void mix(Read read, Read4 read4, int k, int len, float* L, float* R);

    int index_ = 0;
    const TimeUnitConverter* converter_ = nullptr;
    std::unique_ptr<zevu::FullLfoParam<TimeModifier>> time_;
    std::unique_ptr<zevu::FullLfoParam<LvlModifier>> level_lfo_;
    std::unique_ptr<zevu::FullLfoParam<PanModifier>> pan_lfo_;

    float sample_rate_ = 44100.0f;
    int max_delay_ = 176400;
    float level_ = 0.0f, pan_ = 0.0f;
    float prev_level_ = 0.0f, prev_pan_ = 0.0f;
    int target_delay_ = 0, prev_delay_ = 0;
    float target_[4] = {}, current_[4] = {}, increment_[4] = {}; // LL, LR, RL, RR
    double delay_increment_ = 0.0;
    double current_delay_ = 0.0;
    std::atomic<bool> dirty_{false};
};
