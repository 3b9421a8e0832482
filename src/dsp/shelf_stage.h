#pragma once

#include "dsp/stage_params.h"
#include "framework/notifier_interface.h"
#include "framework/plugin_internal.h"

#include <atomic>
#include <memory>

// A first-order high shelf that cuts (gain 1 below the cutoff, the level above it) to damp each
// repeat. From level 0.99 up it is bypassed.
class ShelfStage : public zevu::NotifiedInterface, public zevu::NotifierInterface {
public:
    static constexpr float BypassLevel = 0.99f;

    ShelfStage();
    ~ShelfStage() override;

    // Creates and registers "HS cutoff" then "HS level".
    void initialise(zevu::PluginInternal& plugin, int line_index);
    void reset_to_defaults();
    void set_sample_rate(float rate);
    void control_update(int n);
    void clear();
    // Audio thread; forgets the signal history only.
    void clear_signal() { x1_ = y1_ = 0.0f; }
    void process(float* buf, int len);
    // Two lines' shelves over their buffers at once, the same samples as one after the other.
    static void process_pair(ShelfStage& a, float* buf_a, ShelfStage& b, float* buf_b, int len);

    bool is_bypassed() const { return level_ >= BypassLevel; }
    float effective_cutoff() const { return cutoff_hz_; }

    ParamDlyHsCutoff* use_cutoff() const { return cutoff_param_.get(); }
    ParamDlyHsLvl* use_level() const { return level_param_.get(); }

    void notify(zevu::NotifierInterface* source) override;
    // What a parameter change raises for the next control update (the idle state watches it).
    std::atomic<bool>& change_flag() { return dirty_; }

private:
    void take_params();
    void design();

    std::shared_ptr<ParamDlyHsCutoff> cutoff_param_;
    std::shared_ptr<ParamDlyHsLvl> level_param_;
    float b0_ = 1.0f, b1_ = 0.0f, a1_ = 0.0f;
    float x1_ = 0.0f, y1_ = 0.0f;
    float sample_rate_ = 44100.0f;
    float cutoff_hz_ = 4000.0f;
    float level_ = 1.0f;
    std::atomic<bool> dirty_{false};
};
