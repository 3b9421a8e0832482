#pragma once

#include "gui/ctrl_group_item.h"
#include "gui/sp_tree_split.h"

class CarvelleGui;
class NumericParamMgr;

// The parameter display: two slots of the main row that show the panel of the knob that last
// gained focus, empty until then. Editor thread only; no allocation.
class GuiParam {
public:
    // Editor thread, while building: the splits that hold the name slot and the LFO slot, both
    // at child index 1.
    void init(CarvelleGui& editor, diviva::CtrlGroupSplit& name_split,
              diviva::CtrlGroupSplit& lfo_split);
    diviva::CtrlGroupItem& use_empty_name_group() { return empty_name_; }
    diviva::CtrlGroupItem& use_empty_lfo_group() { return empty_lfo_; }
    // Editor thread: shows the panel; the previously focused knob loses its focus.
    void select(NumericParamMgr* panel, diviva::ControlInterface* knob);
    NumericParamMgr* get_selected_panel() const { return selected_panel_; }
    diviva::ControlInterface* get_selected_control() const { return selected_control_; }

private:
    CarvelleGui* editor_ = nullptr;
    diviva::CtrlGroupSplit* name_split_ = nullptr;
    diviva::CtrlGroupSplit* lfo_split_ = nullptr;
    diviva::CtrlGroupItem empty_name_, empty_lfo_;
    NumericParamMgr* selected_panel_ = nullptr;
    diviva::ControlInterface* selected_control_ = nullptr;
};
