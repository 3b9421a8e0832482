/*
 * Fills the algorithm's registry. Each added parameter takes the next host index, and parameters
 * of the two modulation kinds are also listed by raw pointer. Meta controls are kept in the order
 * they were added.
 */
#include "framework/plugin_internal.h"

#include "framework/meta_control_interface.h"
#include "framework/mod_param_kinds.h"
#include "framework/time_unit_converter.h"

namespace zevu {

PluginInternal::PluginInternal() : converter_(std::make_unique<TimeUnitConverter>()) {}

PluginInternal::~PluginInternal() = default;

void PluginInternal::add_param(ParamRef param) {
    NormalizedParamInterface* raw = param.get();
    params_.push_back(std::move(param));
    // The raw pointers stay valid while params_ holds the shared reference. One parameter can be
    // placed in both lists.
    if (dynamic_cast<MidiModParam*>(raw) != nullptr) midi_mod_.push_back(raw);
    if (dynamic_cast<MultiModParam*>(raw) != nullptr) multi_mod_.push_back(raw);
    ++registrations_;
}

void PluginInternal::add_meta_control(MetaControlInterface* lfo) {
    meta_controls_.push_back(lfo);
}

TimeUnitConverter* PluginInternal::use_time_unit_converter() {
    return converter_.get();
}

void PluginInternal::update_meta_controls() {
    for (MetaControlInterface* lfo : meta_controls_)
        lfo->update_period();
}

} // namespace zevu
