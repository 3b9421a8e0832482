/*
 * Implements the host link for a control bound to one parameter. Changes tagged SourceRefresh
 * always pass; others are put to the host. Gestures claim and release the parameter, and the
 * user's value goes to the host as a float. before_message frames a mouse press as a gesture until
 * release or capture loss.
 */
#include "editor/listener_base.h"

#include "framework/host_gui_interface.h"
#include "framework/normalized_param_interface.h"
#include "gui/control_interface.h"
#include "gui/messages.h"

namespace zevu {

void ListenerBase::set_param(int index, NormalizedParamInterface* param) {
    index_ = index;
    param_ = param;
}

void ListenerBase::refresh_from_param() {
    auto* control = dynamic_cast<diviva::ControlInterface*>(get_control());
    // Tagging the move SourceRefresh makes accept_change pass it without asking the host.
    if (control != nullptr && param_ != nullptr)
        control->set_value_program(param_->get_normalized(), SourceRefresh);
}

bool ListenerBase::accept_change(int source) {
    // A refresh only mirrors the plug-in: it asks nothing of it.
    if (source == SourceRefresh) return true;
    // Without a host, every change that is not a refresh is refused.
    return host_ != nullptr && host_->can_change_param(index_, source);
}

bool ListenerBase::begin_gesture(int source) {
    return host_ != nullptr && host_->claim_param(index_, source);
}

void ListenerBase::end_gesture(int source) {
    if (host_ != nullptr) host_->release_param(index_, source);
}

double ListenerBase::filter_user_value(double value, int source) {
    if (host_ != nullptr) host_->change_param_automated(index_, static_cast<float>(value), source);
    return value;
}

void ListenerBase::before_message(diviva::MessageInterface& message) {
    if (auto* click = dynamic_cast<diviva::MouseClick*>(&message)) {
        if (click->buttons != 0) {
            // pressing_ is set only by a successful claim, so a failed claim is retried on the
            // next click with buttons held, and only one claim is open per press.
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

} // namespace zevu
