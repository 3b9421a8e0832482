#pragma once

#include "gui/default_event_listener.h"

class CarvelleGui;

namespace zevu {
class HostGuiInterface;
class NormalizedParamInterface;
} // namespace zevu

// Ties one control to one plug-in parameter: a user gesture becomes a claim, prioritised
// changes the host records as automation, and a release; a change from the plug-in only moves
// the control. All members run on the editor thread.
class ParamListener : public diviva::DefaultEventListener {
public:
    // Editor thread, while building: the parameter, its index and the way to the plug-in.
    void bind(CarvelleGui* editor, zevu::HostGuiInterface* host, int index,
              zevu::NormalizedParamInterface* param);
    // Editor thread: -1 while unbound.
    int get_param_index() const { return index_; }
    // Editor thread: null while unbound.
    zevu::NormalizedParamInterface* get_param() const { return param_; }
    // Editor thread: moves the control to the parameter's current value without sending it
    // back.
    void refresh_from_param();

    // Editor thread: the focused knob's parameter shows in the editor's display.
    void on_focus_gained() override;
    // Editor thread: asks the plug-in whether a change of this priority would pass.
    bool accept_change(int source) override;
    // Editor thread: claims the parameter for the gesture's priority.
    bool begin_gesture(int source) override;
    // Editor thread: gives the parameter back.
    void end_gesture(int source) override;
    // Editor thread: the display follows the value of the focused control.
    double value_changed(double value, int source) override;
    // Editor thread: the user's value goes to the plug-in and the host as automation.
    double filter_user_value(double value, int source) override;
    // Editor thread: a press on the control opens the gesture and its release closes it, so
    // a value sent before the control's own first claim is already framed.
    void before_message(diviva::MessageInterface& message) override;

protected:
    CarvelleGui* editor_ = nullptr;
    zevu::HostGuiInterface* host_ = nullptr;
    zevu::NormalizedParamInterface* param_ = nullptr;
    int index_ = -1;
    bool pressing_ = false;
};
