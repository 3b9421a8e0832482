/*
 * Implements the LFO unit's base: the constructor registers the main parameter, the three LFO
 * parameters and the unit, and listens to all four. Parameter notifications from any thread only
 * raise atomic flags. On the audio thread, control_update consumes those flags: it re-reads the
 * LFO parameters, applies a requested phase, glides the base toward the main value and advances
 * the oscillator. It then publishes the modulated result in output_ for the owner to read.
 */
#include "dsp/full_lfo_param.h"

#include "dsp/take_flag.h"
#include "framework/time_unit_converter.h"

#include <cmath>

namespace zevu {

FullLfoParamBase::FullLfoParamBase(PluginInternal& plugin, ParamRef main, NotifiedInterface* owner,
                                   int lfo_automation_level, float glide_time)
    : main_(std::move(main)), depth_param_(std::make_shared<ParamLfoDepth>()),
      period_(std::make_shared<ParamLfoPer>(plugin.use_time_unit_converter())),
      waveform_(std::make_shared<ParamLfoWf>()), converter_(plugin.use_time_unit_converter()),
      glide_(glide_time) {
    listener = owner;

    char name[129];
    main_->get_name(name, sizeof(name));
    period_->init(ParamLfoPer::DefaultBeats, lfo_automation_level, name);
    depth_param_->init(0.0, lfo_automation_level, name);
    waveform_->init(0.0, lfo_automation_level, name);

    plugin.add_param(main_);
    plugin.add_param(period_);
    plugin.add_param(depth_param_);
    plugin.add_param(waveform_);
    plugin.add_meta_control(this);

    main_->listener = this;
    period_->listener = this;
    depth_param_->listener = this;
    waveform_->listener = this;
}

FullLfoParamBase::~FullLfoParamBase() = default;

void FullLfoParamBase::finish_construction() {
    read_params();
    // Raised so that restart's take_main_target sets the glide target to the main value before
    // jumping to it.
    main_changed_.store(true, std::memory_order_relaxed);
    restart();
}

void FullLfoParamBase::notify(NotifierInterface* source) {
    // Only a main change moves the glide target; any change, main included, also makes the next
    // control update re-read the LFO parameters.
    if (source == main_.get()) main_changed_.store(true, std::memory_order_release);
    dirty_.store(true, std::memory_order_release);
    notify_listener();
}

void FullLfoParamBase::set_phase(float x) {
    // A full period (1.0) is the start again; anything outside 0..1 (or NaN) restarts too,
    // so the phase never leaves 0..16.
    if (!(x >= 0.0f && x < 1.0f)) x = 0.0f;
    phase_value_.store(x, std::memory_order_relaxed);
    phase_request_.store(true, std::memory_order_release);
}

void FullLfoParamBase::update_period() {
    osc_.set_period(converter_->seconds_from_beats(period_->get_value()));
}

void FullLfoParamBase::read_params() {
    osc_.set_waveform(static_cast<int>(waveform_->get_value()));
    update_period();
    depth_ = depth_param_->get_value();
}

void FullLfoParamBase::take_main_target() {
    if (take_flag(main_changed_)) glide_.set_target(main_->get_value());
}

void FullLfoParamBase::compute_output() {
    const double b = glide_.current();
    const double out = depth_ > 0.0 ? modulate(b, depth_, osc_.value()) : b;
    output_.store(out, std::memory_order_relaxed);
}

void FullLfoParamBase::control_update(int n) {
    bool dirty = take_flag(dirty_);
    if (dirty) read_params();
    if (take_flag(phase_request_)) {
        dirty = true;
        // A phase request counts as a change, so the output is recomputed even at depth 0.
        osc_.set_phase(16.0 * phase_value_.load(std::memory_order_relaxed));
    }
    take_main_target();
    glide_.advance(n);
    // With depth the output moves every block, so the owner is notified each time. At depth 0 the
    // output equals the base, so a difference from the glide's current value means the glide moved
    // during this block.
    if (depth_ > 0.0) {
        osc_.advance(n);
        dirty = true;
        notify_listener();
    } else if (glide_.current() != get_output()) {
        dirty = true;
        notify_listener();
    }
    if (dirty) compute_output();
}

void FullLfoParamBase::jump_base_to_target() {
    glide_.jump_to_target();
    compute_output();
}

void FullLfoParamBase::restart() {
    take_main_target();
    glide_.jump_to_target();
    osc_.restart();
    // Picks up LFO parameter changes still pending, so the recomputed output uses current depth
    // and waveform.
    if (take_flag(dirty_)) read_params();
    compute_output();
    notify_listener();
}

void FullLfoParamBase::reset_to_defaults() {
    depth_param_->change_value(0.0);
    period_->change_value(ParamLfoPer::DefaultBeats);
    waveform_->change_value(LfoOscillator::Sine);
}

void FullLfoParamBase::set_sample_rate(float rate) {
    osc_.set_sample_rate(rate);
    glide_.set_sample_rate(rate);
}

} // namespace zevu
