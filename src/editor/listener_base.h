#pragma once

#include "editor/param_binding.h"
#include "gui/default_event_listener.h"

namespace zevu {

class HostGuiInterface;
class NormalizedParamInterface;

// Ties one control to one plug-in parameter: a user gesture becomes a claim, prioritised
// changes the host records as automation, and a release; a change from the plug-in only moves
// the control. All members run on the editor thread and do not allocate unless stated.
class ListenerBase : public diviva::DefaultEventListener {
public:
    // Editor thread, while building: the way to the plug-in, not owned.
    void set_host_gui(HostGuiInterface* host) { host_ = host; }
    HostGuiInterface* get_host_gui() const { return host_; }
    // Editor thread, while building: the parameter and its index.
    void set_param(int index, NormalizedParamInterface* param);
    // Editor thread, while building: the editor's table, to reach the other controls.
    void set_bindings(ParamBindingTable* bindings) { bindings_ = bindings; }
    // Editor thread: -1 while unbound.
    int get_param_index() const { return index_; }
    // Editor thread: null while unbound.
    NormalizedParamInterface* get_param() const { return param_; }
    // Editor thread: moves the control to the parameter's current value without sending it
    // back.
    virtual void refresh_from_param();

    // Editor thread: asks the plug-in whether a change of this priority would pass.
    bool accept_change(int source) override;
    // Editor thread: claims the parameter for the gesture's priority.
    bool begin_gesture(int source) override;
    // Editor thread: gives the parameter back.
    void end_gesture(int source) override;
    // Editor thread: the user's value goes to the plug-in and the host as automation.
    double filter_user_value(double value, int source) override;
    // Editor thread: a press on the control opens the gesture and its release closes it, so
    // a value sent before the control's own first claim is already framed for the host.
    void before_message(diviva::MessageInterface& message) override;

protected:
    ParamBindingTable* bindings_ = nullptr;
    HostGuiInterface* host_ = nullptr;
    NormalizedParamInterface* param_ = nullptr;
    int index_ = -1;
    bool pressing_ = false;
};

} // namespace zevu
