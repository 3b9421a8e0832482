#pragma once

#include "gui/event_source_interface.h"

namespace diviva {

class MessageInterface;

// How a control reports to the program. `source` tells who made a value change: the user
// through the control, a knob's glide after release, or the program refreshing the control.
// The editor passes a control's source on as the change's priority, so these codes are the
// priorities of those sources.
class EventListenerInterface : public EventSourceInterface {
public:
    static constexpr int SourceUser = 200;
    static constexpr int SourceGlide = 50;
    static constexpr int SourceRefresh = 1;

    ~EventListenerInterface() override = default;

    virtual void on_focus_gained() = 0;
    virtual void on_focus_lost() = 0;
    virtual bool accept_change(int source) = 0;
    virtual bool begin_gesture(int source) = 0;
    virtual void end_gesture(int source) = 0;
    virtual double value_changed(double value, int source) = 0;
    virtual double filter_user_value(double value, int source) = 0;
    virtual double filter_program_value(double value, int source) = 0;
    virtual void on_action(int code, int arg) = 0;
    virtual double convert_a(double value) = 0;
    virtual double convert_b(double value) = 0;
    virtual void before_message(MessageInterface& message) = 0;
    virtual void after_message(MessageInterface& message) = 0;
    virtual void set_control(EventSourceInterface* control) = 0;
    virtual EventSourceInterface* get_control() const = 0;
    virtual void set_target(EventListenerInterface* target) = 0;
};

} // namespace diviva
