#pragma once

#include "dsp/lfo_base_glide.h"
#include "dsp/lfo_oscillator.h"
#include "dsp/lfo_params.h"
#include "framework/meta_control_interface.h"
#include "framework/notifier_interface.h"
#include "framework/plugin_internal.h"

#include <atomic>
#include <memory>

class TimeUnitConverter;

namespace zevu {

// The host offers parameters for automation from the lowest level up: an LFO's own parameters
// come after all the main ones, a fixed offset above their main parameter's level.
inline constexpr int LfoAutomationLevelOffset = 100;
constexpr int lfo_automation_level(int main_level) {
    return main_level + LfoAutomationLevelOffset;
}

// One LFO unit: wraps a main parameter, owns its period, depth and waveform parameters, and
// produces the modulated value its owner reads. Parameter changes from any thread only set
// flags; everything else runs on the audio thread in control_update.
class FullLfoParamBase : public NotifiedInterface,
                         public NotifierInterface,
                         public MetaControlInterface {
public:
    // Leaves the oscillator output as it is.
    struct DefaultAmpModifier {
        static double apply(double w) { return w; }
    };

    ~FullLfoParamBase() override;

    // Positions the phase (fraction of a period, 0..1) at the next control block.
    void set_phase(float x) override;
    // Re-times the oscillator from the period parameter and the tempo.
    void update_period() override;

    // Once per control block on the audio thread.
    void control_update(int n);
    // What changes to the unit's parameters raise for the next control update.
    std::atomic<bool>* change_flags(int k) {
        std::atomic<bool>* flags[] = {&dirty_, &main_changed_, &phase_request_};
        return flags[k];
    }
    static constexpr int ChangeFlagCount = 3, PhaseRequestFlag = 2;
    // Audio thread, in place of `blocks` control updates of n samples while nothing changes
    // and the base rests: moves the oscillator on only (the output is left as it is), block by
    // block, so that it lands where those control updates would have left it.
    void idle_advance(int n, int blocks) {
        if (depth_ > 0.0) osc_.advance(n, blocks);
    }
    void restart();
    // Depth 0, one beat, "Sine": the LFO's own parameters; the owner restarts the unit.
    void reset_to_defaults();
    void set_sample_rate(float rate);

    double get_output() const { return output_.load(std::memory_order_relaxed); }
    double get_base() const { return glide_.current(); }
    // Where the base glide is heading (the main value), and whether it is still on its way.
    double get_base_target() const { return glide_.target(); }
    bool is_base_gliding() const { return glide_.increment() != 0.0; }
    // Ends a base glide at once: the output takes the main value now (audio thread).
    void jump_base_to_target();
    double get_depth() const { return depth_; }

    NormalizedParamInterface* use_main() const override { return main_.get(); }
    ParamLfoPer* use_period_param() const { return period_.get(); }
    ParamLfoDepth* use_depth_param() const { return depth_param_.get(); }
    ParamLfoWf* use_waveform_param() const { return waveform_.get(); }
    const LfoOscillator& oscillator() const { return osc_; }

    void notify(NotifierInterface* source) override;

protected:
    // Registers the main and the three LFO parameters (in that order) and the unit itself.
    // The derived class calls finish_construction() once its modifier exists.
    FullLfoParamBase(PluginInternal& plugin, ParamRef main, NotifiedInterface* owner,
                     int lfo_automation_level, float glide_time);
    void finish_construction();

    virtual double modulate(double b, double d, double w) const = 0;

private:
    void read_params();
    void compute_output();
    void take_main_target();

    ParamRef main_;
    std::shared_ptr<ParamLfoDepth> depth_param_;
    std::shared_ptr<ParamLfoPer> period_;
    std::shared_ptr<ParamLfoWf> waveform_;
    const TimeUnitConverter* converter_;
    LfoOscillator osc_;
    double depth_ = 0.0;
    LfoBaseGlide glide_;
    std::atomic<double> output_{0.0};
    std::atomic<bool> dirty_{false};
    std::atomic<bool> main_changed_{false};
    std::atomic<bool> phase_request_{false};
    std::atomic<float> phase_value_{0.0f};
};

template <class M, int N = 1, class A = FullLfoParamBase::DefaultAmpModifier>
class FullLfoParam : public FullLfoParamBase {
    static_assert(N == 1, "one oscillator per unit");

public:
    FullLfoParam(PluginInternal& plugin, ParamRef main, NotifiedInterface* owner,
                 int lfo_automation_level, float glide_time = 0.0f)
        : FullLfoParamBase(plugin, std::move(main), owner, lfo_automation_level, glide_time) {
        finish_construction();
    }

protected:
    double modulate(double b, double d, double w) const override {
        return M::apply(b, d, A::apply(w));
    }
};

} // namespace zevu
