/*
 * Couples each control of one delay line with the matching control of the other line.
 * before_message takes the buttons and modifiers from mouse clicks and capture losses, and opens
 * or closes the partner's host gesture. couple then turns each value of the own control into a
 * partner value, copied, mirrored or moved by the same change.
 */
#include "editor/rc_listener.h"

#include "editor/listener_base.h"
#include "gui/control_interface.h"
#include "gui/messages.h"

#include <algorithm>

namespace {
constexpr int line1_first = 55;
constexpr int line2_first = 88;
constexpr int line_params = 33;
} // namespace

// The lines hold 33 parameters each, at 55..87 and 88..120: 60 maps to 93, 93 maps to 60, and 54
// or 121 give -1.
int RcListener::partner_of(int index) {
    if (index >= line1_first && index < line2_first) return index + line_params;
    if (index >= line2_first && index < line2_first + line_params) return index - line_params;
    return -1;
}

ParamBinding* RcListener::partner(const zevu::ListenerBase& own,
                                  ParamBindingTable* bindings) const {
    const int index = partner_of(own.get_param_index());
    if (bindings == nullptr || index < 0 || index >= static_cast<int>(bindings->size()))
        return nullptr;
    ParamBinding& b = (*bindings)[static_cast<std::size_t>(index)];
    // A binding without a control or a listener counts as no partner, so callers check only for
    // null.
    return b.control != nullptr && b.listener != nullptr ? &b : nullptr;
}

void RcListener::before_message(diviva::MessageInterface& message, zevu::ListenerBase& own,
                                ParamBindingTable* bindings) {
    auto* click = dynamic_cast<diviva::MouseClick*>(&message);
    if (click == nullptr) {
        // Only clicks and capture losses pass this point; a capture loss leaves click null, so it
        // acts as a release.
        if (dynamic_cast<diviva::MouseCaptureLost*>(&message) == nullptr) return;
    }
    ParamBinding* other = partner(own, bindings);
    const bool pressed = click != nullptr && click->buttons != 0;
    held_ = pressed;
    // A release keeps the gesture's flags: the knob's glide to where the hand left it moves
    // the partner too, or the two would end apart.
    if (pressed) {
        right_button_ = (click->buttons & diviva::MouseClick::Right) != 0;
        shift_ = (click->modifiers & diviva::MouseClick::Shift) != 0;
        control_key_ = (click->modifiers & diviva::MouseClick::Control) != 0;
    }
    if (pressed && right_button_ && other != nullptr) {
        auto* control = dynamic_cast<diviva::ControlInterface*>(own.get_control());
        own_start_ = control != nullptr ? control->get_value() : 0.0;
        // These starting values anchor Shift's relative mode, which moves the partner by the own
        // control's change from here.
        partner_start_ = other->control->get_value();
        // The partner stays inside 0 ... 1 however far the gesture goes.
        low_ = 0.0;
        high_ = 1.0;
        // The partner moves by the user's hand too: the host sees its gesture.
        if (!partner_claimed_)
            partner_claimed_ =
                other->listener->begin_gesture(diviva::EventListenerInterface::SourceUser);
    } else if (!pressed && partner_claimed_) {
        partner_claimed_ = false;
        if (other != nullptr)
            other->listener->end_gesture(diviva::EventListenerInterface::SourceUser);
    }
}

void RcListener::couple(double value, int source, zevu::ListenerBase& own,
                        ParamBindingTable* bindings) {
    if (!right_button_ || busy_) return;
    // Coupling needs a right-button gesture; after release, only glide values still reach the
    // partner.
    if (!held_ && source != diviva::EventListenerInterface::SourceGlide) return;
    ParamBinding* other = partner(own, bindings);
    if (other == nullptr) return;
    double target;
    if (shift_) {
        const double change = value - own_start_;
        // With the own control starting at 0.3 and the partner at 0.6, an own value of 0.5 gives a
        // change of 0.2, so the partner goes to 0.8, or to 0.4 with Ctrl.
        target = partner_start_ + (control_key_ ? -change : change);
        target = std::clamp(target, low_, high_);
    } else {
        target = control_key_ ? 1.0 - value : value;
    }
    // If setting the partner leads back into couple, the busy_ check makes that call return at
    // once.
    busy_ = true;
    other->control->set_value_user(std::clamp(target, 0.0, 1.0), source);
    busy_ = false;
}
