#pragma once

#include "framework/normalized_param_interface.h"

#include <cstdint>
#include <memory>
#include <vector>

class TimeUnitConverter;

namespace zevu {

class MetaControlInterface;

using ParamRef = std::shared_ptr<NormalizedParamInterface>;

// The algorithm's base: owns the parameter registry (position = host parameter index), the
// LFO units reachable as meta controls, and the shared time-unit converter. Everything here is
// filled once during init and only read afterwards, so no thread guards it.
class PluginInternal {
public:
    PluginInternal();
    virtual ~PluginInternal();

    virtual void add_param(ParamRef param);
    virtual void add_meta_control(MetaControlInterface* lfo);
    virtual TimeUnitConverter* use_time_unit_converter();
    virtual void update_meta_controls();

    int param_count() const { return static_cast<int>(params_.size()); }
    NormalizedParamInterface* param_at(int index) const { return params_[index].get(); }
    const ParamRef& param_ref(int index) const { return params_[index]; }
    int meta_control_count() const { return static_cast<int>(meta_controls_.size()); }
    MetaControlInterface* meta_control(int k) const { return meta_controls_[k]; }
    const std::vector<NormalizedParamInterface*>& midi_mod_params() const { return midi_mod_; }
    const std::vector<NormalizedParamInterface*>& multi_mod_params() const { return multi_mod_; }
    std::uint32_t registration_count() const { return registrations_; }

private:
    std::vector<ParamRef> params_;
    std::vector<MetaControlInterface*> meta_controls_;
    std::vector<NormalizedParamInterface*> midi_mod_;
    std::vector<NormalizedParamInterface*> multi_mod_;
    std::uint32_t registrations_ = 0;
    std::unique_ptr<TimeUnitConverter> converter_;
};

} // namespace zevu
