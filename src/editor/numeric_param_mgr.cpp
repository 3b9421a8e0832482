/*
 * Builds and drives one knob's parameter panel. build() records the editor, the index and the knob
 * listener and sets up the name, value and unit boxes. When the next parameter is named after this
 * one plus " LFO per", it also adds period and depth knobs with boxes and a waveform switch, bound
 * to the three following parameters. Knob listeners call the show methods, which format a
 * normalized value with the parameter's display text, and box listeners call apply_typed. The LFO
 * indices stay -1 without an oscillator, and the LFO work is then skipped.
 */
#include "editor/numeric_param_mgr.h"

#include "editor/carvelle_gui.h"
#include "editor/gui_param.h"
#include "framework/dsp_interface.h"
#include "framework/normalized_param_interface.h"

#include <cstring>
#include <string>

namespace {

// Every name, label and display text is read into a zero-filled buffer of this size, so a call
// that writes nothing leaves an empty string.
constexpr int text_capacity = 128;
// Shown in every box from build until select, a show or refresh_texts replaces it.
constexpr const char* placeholder_text = "1234567";

// A parameter's oscillator, when it has one, is the three parameters that follow it, named
// after it.
bool has_oscillator(zevu::DspInterface& plugin, int index) {
    // The three following parameters must exist: with 10 parameters, index 6 passes (6 + 3 = 9 <
    // 10) and index 7 fails (10 >= 10). Only the next parameter's name is compared.
    if (index + 3 >= plugin.get_nbr_params()) return false;
    char name[text_capacity] = {}, next[text_capacity] = {};
    plugin.use_param(index)->get_name(name, text_capacity);
    plugin.use_param(index + 1)->get_name(next, text_capacity);
    return std::string(next) == std::string(name) + " LFO per";
}

} // namespace

NumericParamMgr::NumericParamMgr() = default;

void NumericParamMgr::build(CarvelleGui& editor, int param_index,
                            NumValListenerInterface& knob_listener) {
    // The knob listener is pointed at this panel, so its focus and value changes reach select and
    // show_value.
    editor_ = &editor;
    param_index_ = param_index;
    knob_listener_ = &knob_listener;
    knob_listener.set_panel(this);

    struct BoxSetup {
        diviva::TextBox* box;
        const TextBoxPlace* place;
        diviva::CtrlGroupItem* group;
    };
    // The three header boxes join the name group; only the value box gets a listener, so typed
    // text in the name and unit boxes is never applied.
    for (const BoxSetup& b : {BoxSetup{&name_box_, &panel_name_box, &name_group_},
                              BoxSetup{&value_box_, &panel_value_box, &name_group_},
                              BoxSetup{&unit_box_, &panel_unit_box, &name_group_}}) {
        editor.set_up_text_box(*b.box, *b.place);
        b.box->set_text(placeholder_text);
        b.group->add_control(b.box);
    }
    value_tb_listener_.set_panel(this);
    value_box_.set_listener(&value_tb_listener_);

    zevu::DspInterface* plugin = editor.get_plugin();
    // Without a plug-in or an oscillator, the LFO indices stay -1 and no LFO control is made.
    if (plugin == nullptr || !has_oscillator(*plugin, param_index)) return;
    lfo_period_index_ = param_index + 1;
    lfo_depth_index_ = param_index + 2;
    lfo_waveform_index_ = param_index + 3;

    editor.set_up_knob(lfo_period_knob_, KnobFamily::Small, false,
                       {lfo_period_knob_centre.x, lfo_period_knob_centre.y});
    editor.set_up_knob(lfo_depth_knob_, KnobFamily::Small, false,
                       {lfo_depth_knob_centre.x, lfo_depth_knob_centre.y});
    for (const BoxSetup& b : {BoxSetup{&lfo_period_box_, &lfo_period_box, &lfo_group_},
                              BoxSetup{&lfo_depth_box_, &lfo_depth_box, &lfo_group_}}) {
        editor.set_up_text_box(*b.box, *b.place);
        b.box->set_text(placeholder_text);
    }
    editor.set_up_switch_grid(lfo_waveform_switch_, lfo_waveform_grid, lfo_waveform_of,
                              lfo_waveform_switch_size);
    lfo_waveform_switch_.set_rel_position(
        {lfo_waveform_switch_position.x, lfo_waveform_switch_position.y});
    lfo_group_.add_control(&lfo_period_knob_);
    lfo_group_.add_control(&lfo_period_box_);
    lfo_group_.add_control(&lfo_depth_knob_);
    lfo_group_.add_control(&lfo_depth_box_);
    lfo_group_.add_control(&lfo_waveform_switch_);

    lfo_per_kn_listener_.set_panel(this);
    lfo_depth_kn_listener_.set_panel(this);
    lfo_per_tb_listener_.set_panel(this);
    lfo_depth_tb_listener_.set_panel(this);
    // Each LFO control is bound to its own parameter index through the editor; the boxes are not
    // bound, they only get listeners that call apply_typed.
    editor.bind(lfo_period_knob_, lfo_per_kn_listener_, lfo_period_index_);
    editor.bind(lfo_depth_knob_, lfo_depth_kn_listener_, lfo_depth_index_);
    editor.bind(lfo_waveform_switch_, lfo_waveform_listener_, lfo_waveform_index_);
    lfo_period_box_.set_listener(&lfo_per_tb_listener_);
    lfo_depth_box_.set_listener(&lfo_depth_tb_listener_);
}

void NumericParamMgr::select() {
    // Before build there is no editor, and the display is left as it is.
    if (editor_ == nullptr) return;
    // The value box is not written here; it follows the knob through show_value.
    zevu::NormalizedParamInterface* param = knob_listener_->get_param();
    if (param != nullptr) {
        char text[text_capacity] = {};
        param->get_name(text, text_capacity);
        name_box_.set_text(text);
        param->get_label(text, text_capacity);
        unit_box_.set_text(text);
    }
    // A control that is not a ControlInterface is passed to the display as null.
    auto* knob = dynamic_cast<diviva::ControlInterface*>(knob_listener_->get_control());
    editor_->use_display().select(this, knob);
}

void NumericParamMgr::show(diviva::TextBox& box, const zevu::ListenerBase& listener,
                           double normalized) {
    // The normalized value is turned into the parameter's natural value and formatted by the
    // parameter; without a parameter the box keeps its text.
    zevu::NormalizedParamInterface* param = listener.get_param();
    if (param == nullptr) return;
    char text[text_capacity] = {};
    param->get_display(text, text_capacity, param->from_normalized(static_cast<float>(normalized)));
    box.set_text(text);
}

void NumericParamMgr::show_value(double normalized) {
    if (knob_listener_ != nullptr) show(value_box_, *knob_listener_, normalized);
}

void NumericParamMgr::show_lfo_period(double normalized) {
    show(lfo_period_box_, lfo_per_kn_listener_, normalized);
}

void NumericParamMgr::show_lfo_depth(double normalized) {
    show(lfo_depth_box_, lfo_depth_kn_listener_, normalized);
}

void NumericParamMgr::refresh_texts() {
    if (knob_listener_ == nullptr) return;
    if (zevu::NormalizedParamInterface* param = knob_listener_->get_param()) {
        char text[text_capacity] = {};
        param->get_label(text, text_capacity);
        unit_box_.set_text(text);
        // The value is formatted again from the parameter's current value, so a unit change shows
        // in the value box as well as in the label.
        show_value(param->get_normalized());
    }
    // Without an oscillator there are no LFO parameters to read.
    if (lfo_period_index_ < 0) return;
    show_lfo_period(lfo_per_kn_listener_.get_param()->get_normalized());
    show_lfo_depth(lfo_depth_kn_listener_.get_param()->get_normalized());
}

void NumericParamMgr::apply_typed(Typed which) {
    // TypedValue, and any value not matched below, edits the main knob through the value box.
    zevu::ListenerBase* target = knob_listener_;
    diviva::TextBox* box = &value_box_;
    if (which == TypedLfoPeriod) {
        target = &lfo_per_kn_listener_;
        box = &lfo_period_box_;
    } else if (which == TypedLfoDepth) {
        target = &lfo_depth_kn_listener_;
        box = &lfo_depth_box_;
    }
    if (target == nullptr || target->get_param() == nullptr) return;
    bool ok = false;
    // The text is parsed into the parameter's natural value; text that the parameter rejects
    // leaves both the knob and the box as they are.
    const double natural = target->get_param()->parse(box->get_text().c_str(), ok);
    if (!ok) return;
    auto* control = dynamic_cast<diviva::ControlInterface*>(target->get_control());
    if (control == nullptr) return;
    // The natural value is converted back to normalized and passed through the listener's
    // convert_a before it is set on the control.
    const double value = target->convert_a(target->get_param()->to_normalized(natural));
    // A drag in progress is stopped first, so the typed value is set in a gesture of its own.
    control->cancel_interaction();
    const int user = diviva::EventListenerInterface::SourceUser;
    // A typed value is a gesture of its own: the host sees it begin and end.
    if (!target->begin_gesture(user)) return;
    control->set_value_user(value, user);
    target->end_gesture(user);
    // The box shows the value as the parameter took it, also when it did not move.
    show(*box, *target, control->get_value());
}

void NumericParamMgr::set_time_unit_converter(const TimeUnitConverter& converter) {
    if (lfo_period_index_ >= 0) lfo_per_kn_listener_.set_time_unit_converter(converter);
    // After the LFO knob has followed, every box is formatted again, including the main value, in
    // the new unit.
    refresh_texts();
}
