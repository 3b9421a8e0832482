#pragma once

#include "editor/param_binding.h"

namespace diviva {
class MessageInterface;
}

namespace zevu {
class ListenerBase;
}

// Couples a delay-line control with the same control of the other line: a right-button drag
// moves both, Ctrl mirrors the partner, Shift moves it by the same change from where it stood.
// Editor thread only; no allocation.
class RcListener {
public:
    // Editor thread: the partner index of a delay-line parameter, -1 for any other.
    static int partner_of(int index);

    // Editor thread, before the control sees a message: notes the buttons and modifiers of a
    // click and frames the partner's own gesture for the host.
    void before_message(diviva::MessageInterface& message, zevu::ListenerBase& own,
                        ParamBindingTable* bindings);
    // Editor thread: a user value of the own control; moves the partner while coupled.
    void couple(double value, int source, zevu::ListenerBase& own, ParamBindingTable* bindings);

private:
    ParamBinding* partner(const zevu::ListenerBase& own, ParamBindingTable* bindings) const;

    bool busy_ = false;
    bool right_button_ = false;
    bool shift_ = false;
    bool control_key_ = false;
    bool partner_claimed_ = false;
    bool held_ = false;
    double own_start_ = -1.0;
    double partner_start_ = -1.0;
    double low_ = -1.0;
    double high_ = -1.0;
};
