#pragma once

#include "dsp/full_lfo_param.h"
#include "dsp/lfo_modifiers.h"
#include "dsp/rms_follower.h"
#include "dsp/stage_params.h"

#include <atomic>
#include <memory>

// Morphs between a tanh saturator ("Ovrdrv") and a sine folder ("Puncher"), then matches the
// output level to the input level, never above an RMS of 0.75. The level match runs even at
// distortion 0, which makes it the feedback loop's safety limiter.
class DistortionStage : public zevu::NotifiedInterface, public zevu::NotifierInterface {
public:
    using LvlModifier = LfoOffsetModifier<UnitLimits>;
    static constexpr float RmsCeiling = 0.75f;

    DistortionStage();
    ~DistortionStage() override;

    // Creates and registers the type, then the level with its LFO parameters.
    void initialise(zevu::PluginInternal& plugin, int line_index);
    void reset_to_defaults();
    void set_sample_rate(float rate);
    void control_update(int n);
    void resync() { level_lfo_->update_period(); }
    void clear();
    // Audio thread; forgets the level followers and the gain they set, keeping the LFO.
    void clear_signal();
    void process(float* buf, int len);
    // Audio thread: what process() leaves after len samples far below hearing (the level
    // followers at zero, hence no gain), without touching a sample.
    void skip_silence(int len);

    float output_gain() const { return out_gain_; }

    ParamDlyDistType* use_type() const { return type_param_.get(); }
    zevu::FullLfoParamBase* use_level() const { return level_lfo_.get(); }

    void notify(zevu::NotifierInterface* source) override;
    // What a parameter change raises for the next control update (the idle state watches it).
    std::atomic<bool>& change_flag() { return dirty_; }

private:
    void recompute(bool force);
    template <bool Sat, bool Fold, bool Crossfade> void shape(float* buf, int len);
    void apply_output_gain(float* buf, int len);

    std::shared_ptr<ParamDlyDistType> type_param_;
    std::unique_ptr<zevu::FullLfoParam<LvlModifier>> level_lfo_;
    RmsFollower in_rms_, out_rms_;

    float type_ = 0.0f, prev_type_ = 0.0f;
    float level_ = 0.0f, prev_level_ = 0.0f;
    float drive_ = 0.25f, prev_drive_ = 0.25f;
    float fold_ = 0.0f, prev_fold_ = 0.0f; // fold factor in sine-table units
    float sat_gain_ = 0.0f, prev_sat_gain_ = 0.0f;
    float fold_gain_ = 0.0f, prev_fold_gain_ = 0.0f;
    // Level crossfade: the new gains rise from 0, the old ones fall to 0, over the control
    // block that follows the change.
    int xfade_pos_ = 0;
    float new_sat_step_ = 0.0f, old_sat_step_ = 0.0f, new_fold_step_ = 0.0f, old_fold_step_ = 0.0f;
    float out_gain_ = 1.0f, prev_out_gain_ = 1.0f;
    std::atomic<bool> dirty_{false};
};
