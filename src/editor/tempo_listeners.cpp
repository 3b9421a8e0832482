/*
 * Ties the tempo spin and its text box together in both directions. A spin change writes the
 * parameter's formatted tempo into the box and tells the editor, and a typed tempo is parsed and
 * applied to the spin inside a user gesture. Both handlers do less, or nothing, until init has
 * bound their pointers.
 */
#include "editor/tempo_listeners.h"

#include "editor/carvelle_gui.h"
#include "framework/normalized_param_interface.h"
#include "gui/spin.h"
#include "gui/text_box.h"

void TempoSpinListener::init(CarvelleGui& editor, diviva::TextBox& box) {
    editor_ = &editor;
    box_ = &box;
}

double TempoSpinListener::value_changed(double value, int source) {
    if (param_ != nullptr && box_ != nullptr) {
        char text[128] = {};
        // The spin's normalized position is turned back into a tempo and formatted as the
        // parameter displays it, into the zeroed 128-byte buffer.
        param_->get_display(text, sizeof text, param_->from_normalized(static_cast<float>(value)));
        box_->set_text(text);
    }
    // This runs even when no box or parameter is bound.
    if (editor_ != nullptr) editor_->pass_time_unit_converter();
    return ListenerBase::value_changed(value, source);
}

void TempoTextBoxListener::init(diviva::Spin& spin, TempoSpinListener& spin_listener,
                                diviva::TextBox& box) {
    spin_ = &spin;
    spin_listener_ = &spin_listener;
    box_ = &box;
}

void TempoTextBoxListener::on_action(int code, int) {
    // Only text changes act. Without a spin listener there is no parameter to parse with.
    if (code != diviva::TextBox::ActionTextChanged || spin_listener_ == nullptr) return;
    zevu::NormalizedParamInterface* tempo = spin_listener_->get_param();
    if (tempo == nullptr) return;
    bool ok = false;
    const double bpm = tempo->parse(box_->get_text().c_str(), ok);
    // Text the parameter cannot parse leaves the spin unchanged and the box as typed.
    if (!ok) return;
    spin_->cancel_interaction();
    // When the gesture cannot start, the spin keeps its value and the box keeps the typed text.
    if (!spin_listener_->begin_gesture(SourceUser)) return;
    spin_->set_value_user(tempo->to_normalized(bpm), SourceUser);
    spin_listener_->end_gesture(SourceUser);
    // The box shows the tempo as the parameter took it, also when the spin did not move.
    char text[128] = {};
    tempo->get_display(text, sizeof text,
                       tempo->from_normalized(static_cast<float>(spin_->get_value())));
    box_->set_text(text);
}
