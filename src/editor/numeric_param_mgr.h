#pragma once

#include "editor/numeric_listeners.h"
#include "gui/ctrl_group_item.h"
#include "gui/knob.h"
#include "gui/switch.h"
#include "gui/text_box.h"

class CarvelleGui;
class TimeUnitConverter;

// One numeric knob's parameter panel: name, value and unit, and for a parameter with an
// oscillator its period, depth and waveform controls. The editor's display shows the panel of
// the knob that last gained focus. Editor thread only.
class NumericParamMgr {
public:
    enum Typed { TypedValue, TypedLfoPeriod, TypedLfoDepth };

    NumericParamMgr();
    NumericParamMgr(const NumericParamMgr&) = delete;
    NumericParamMgr& operator=(const NumericParamMgr&) = delete;

    // Editor thread, while building; allocates: the panel of `knob_listener`'s parameter, with
    // its LFO controls bound into the editor's table when the parameter has an oscillator.
    void build(CarvelleGui& editor, int param_index, NumValListenerInterface& knob_listener);

    // Editor thread: the display shows this panel.
    void select();
    // Editor thread: the boxes show these normalized values.
    void show_value(double normalized);
    void show_lfo_period(double normalized);
    void show_lfo_depth(double normalized);
    // Editor thread: rewrites every text from the parameters (after a unit change or opening).
    void refresh_texts();
    // Editor thread: an accepted edit of one of the boxes.
    void apply_typed(Typed which);
    // Editor thread: the time unit or tempo changed.
    void set_time_unit_converter(const TimeUnitConverter& converter);

    diviva::CtrlGroupItem& use_name_group() { return name_group_; }
    diviva::CtrlGroupItem& use_lfo_group() { return lfo_group_; }
    int get_param_index() const { return param_index_; }
    int get_lfo_period_index() const { return lfo_period_index_; }
    NumValListenerInterface* get_knob_listener() const { return knob_listener_; }
    diviva::TextBox& use_name_box() { return name_box_; }
    diviva::TextBox& use_value_box() { return value_box_; }
    diviva::TextBox& use_unit_box() { return unit_box_; }
    diviva::TextBox& use_lfo_period_box() { return lfo_period_box_; }
    diviva::TextBox& use_lfo_depth_box() { return lfo_depth_box_; }
    diviva::Knob& use_lfo_period_knob() { return lfo_period_knob_; }
    diviva::Knob& use_lfo_depth_knob() { return lfo_depth_knob_; }
    diviva::Switch& use_lfo_waveform_switch() { return lfo_waveform_switch_; }

private:
    void show(diviva::TextBox& box, const zevu::ListenerBase& listener, double normalized);

    CarvelleGui* editor_ = nullptr;
    diviva::CtrlGroupItem name_group_, lfo_group_;
    int param_index_ = -1;
    int lfo_period_index_ = -1;
    int lfo_depth_index_ = -1;
    int lfo_waveform_index_ = -1;
    NumValListenerInterface* knob_listener_ = nullptr;
    diviva::Switch lfo_waveform_switch_;
    diviva::Knob lfo_period_knob_, lfo_depth_knob_;
    diviva::TextBox value_box_, name_box_, unit_box_, lfo_period_box_, lfo_depth_box_;
    NumValTbListener value_tb_listener_;
    LfoDepthKnListener lfo_depth_kn_listener_;
    LfoDepthTbListener lfo_depth_tb_listener_;
    LfoPerKnListener lfo_per_kn_listener_;
    LfoPerTbListener lfo_per_tb_listener_;
    zevu::ListenerBase lfo_waveform_listener_;
};
