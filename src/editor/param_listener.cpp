/*
 * Implements ParamListener. bind() stores the editor, host, index and parameter, and each hook
 * forwards to the host by parameter index; while the host is unbound, each call does nothing or
 * refuses. A press opens a gesture by claiming the parameter, and a release or a lost capture
 * closes it. User values go to the host as automated changes, and value changes go to the editor's
 * display.
 */
#include "editor/param_listener.h"

#include "editor/carvelle_gui.h"
#include "framework/host_gui_interface.h"
#include "framework/normalized_param_interface.h"
#include "gui/control_interface.h"
#include "gui/messages.h"

void ParamListener::bind(CarvelleGui* editor, zevu::HostGuiInterface* host, int index,
                         zevu::NormalizedParamInterface* param) {
    editor_ = editor;
    host_ = host;
    index_ = index;
    param_ = param;
}

void ParamListener::refresh_from_param() {
    auto* control = dynamic_cast<diviva::ControlInterface*>(get_control());
    if (control != nullptr && param_ != nullptr)
        control->set_value_program(param_->get_normalized(), SourceRefresh);
}

void ParamListener::on_focus_gained() {
    if (editor_ != nullptr) editor_->select_param(this);
}

bool ParamListener::accept_change(int source) {
    // A refresh only mirrors the plug-in: it asks nothing of it.
    if (source == SourceRefresh) return true;
    // Without a host, every change other than a refresh is refused.
    return host_ != nullptr && host_->can_change_param(index_, source);
}

bool ParamListener::begin_gesture(int source) {
    return host_ != nullptr && host_->claim_param(index_, source);
}

void ParamListener::end_gesture(int source) {
    if (host_ != nullptr) host_->release_param(index_, source);
}

double ParamListener::value_changed(double value, int source) {
    if (editor_ != nullptr) editor_->param_shown(this, value);
    return DefaultEventListener::value_changed(value, source);
}

double ParamListener::filter_user_value(double value, int source) {
    // The value reaches the host as a float and is returned unchanged to the control.
    if (host_ != nullptr) host_->change_param_automated(index_, static_cast<float>(value), source);
    return value;
}

void ParamListener::before_message(diviva::MessageInterface& message) {
    if (auto* click = dynamic_cast<diviva::MouseClick*>(&message)) {
        if (click->buttons != 0) {
            // pressing_ records only a successful claim, so a refused press ends no gesture, and a
            // later press message with buttons held tries the claim again.
            if (!pressing_) pressing_ = begin_gesture(SourceUser);
        } else if (pressing_) {
            pressing_ = false;
            end_gesture(SourceUser);
        }
    } else if (dynamic_cast<diviva::MouseCaptureLost*>(&message) != nullptr && pressing_) {
        pressing_ = false;
        end_gesture(SourceUser);
    }
    DefaultEventListener::before_message(message);
}
