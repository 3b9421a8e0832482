#pragma once

#include "gui/event_listener_interface.h"

namespace diviva {

// Neutral answers to every event, and an optional chained listener that receives value
// changes and message hooks too. Listeners override what they care about.
class DefaultEventListener : public EventListenerInterface {
public:
    void on_focus_gained() override {}
    void on_focus_lost() override {}
    bool accept_change(int) override { return true; }
    bool begin_gesture(int) override { return true; }
    void end_gesture(int) override {}
    double value_changed(double value, int source) override {
        if (target_ != nullptr) target_->value_changed(value, source);
        return value;
    }
    double filter_user_value(double value, int) override { return value; }
    double filter_program_value(double value, int) override { return value; }
    void on_action(int, int) override {}
    double convert_a(double value) override { return value; }
    double convert_b(double value) override { return value; }
    void before_message(MessageInterface& message) override {
        if (target_ != nullptr) target_->before_message(message);
    }
    void after_message(MessageInterface& message) override {
        if (target_ != nullptr) target_->after_message(message);
    }
    void set_control(EventSourceInterface* control) override { control_ = control; }
    EventSourceInterface* get_control() const override { return control_; }
    // The chained listener is attached to this one, as this one is to its control.
    void set_target(EventListenerInterface* target) override {
        target_ = target;
        if (target_ != nullptr) target_->set_control(this);
    }
    EventListenerInterface* get_target() const { return target_; }

private:
    EventSourceInterface* control_ = nullptr;
    EventListenerInterface* target_ = nullptr;
};

} // namespace diviva
