/*
 * Swaps the parameter panel shown in two split slots when a knob is selected. select moves focus
 * off the previous control and records the new one. Only when the panel changes does it replace
 * child 1 of both splits and invalidate the rectangle from the name slot's top-left to the LFO
 * slot's bottom-right. init must come first.
 */
#include "editor/gui_param.h"

#include "editor/carvelle_gui.h"
#include "editor/editor_layout.h"
#include "editor/numeric_param_mgr.h"
#include "gui/messages.h"
#include "gui/window_interface.h"

void GuiParam::init(CarvelleGui& editor, diviva::CtrlGroupSplit& name_split,
                    diviva::CtrlGroupSplit& lfo_split) {
    editor_ = &editor;
    name_split_ = &name_split;
    lfo_split_ = &lfo_split;
}

void GuiParam::select(NumericParamMgr* panel, diviva::ControlInterface* knob) {
    // Focus is released only when a different control is chosen, so reselecting the focused knob
    // keeps it.
    if (selected_control_ != nullptr && selected_control_ != knob &&
        selected_control_->is_focused())
        selected_control_->release_focus();
    selected_control_ = knob;
    // Reselecting the current panel neither replaces the slots nor redraws.
    if (panel == selected_panel_) return;
    selected_panel_ = panel;
    name_split_->replace_child(1, &panel->use_name_group(), main_row_nested_widths[1]);
    lfo_split_->replace_child(1, &panel->use_lfo_group(), main_row_widths[1]);
    // The slots' backgrounds show again where the previous panel's controls were.
    if (diviva::WindowInterface* window = editor_->get_window()) {
        const LayoutBox name = group_box(LayoutGroup::ParamName);
        const LayoutBox lfo = group_box(LayoutGroup::ParamLfo);
        diviva::Invalidate m({name.left, name.top, lfo.right, lfo.bottom});
        window->handle_message(m);
    }
}
