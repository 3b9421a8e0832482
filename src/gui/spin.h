#pragma once

#include "gui/control_interface.h"

namespace diviva {

// A value stepper: arrows step once and then repeat, slowly and later fast, while held; the
// handle between them drags the value.
class Spin : public ControlInterface {
public:
    enum Arrow { None = 0, Up = 1, Down = 2, Handle = 4 };
    enum Slot {
        SlotBody,
        SlotUp,
        SlotDown,
        SlotHandle,
        SlotUpPressed,
        SlotDownPressed,
        SlotHandlePressed,
        SlotFocus,
        SlotCount
    };

    // The up, down and handle pictures are also where clicks land.
    void set_picture(int slot, const PicDataInterface* picture, Point origin);
    // Pressed pictures replace the normal ones while held; off shows the normal ones always.
    void set_show_pressed(bool on) { show_pressed_ = on; }
    void set_timing(double initial_delay, double fast_after, float slow_period, float fast_period);
    void set_steps(double handle_step, double slow_step, double fast_step);

    int get_arrow() const { return arrow_; }
    int get_repeat_state() const { return repeat_state_; }
    int get_timer_id() const { return timer_id_; }

    void cancel_interaction() override;
    void on_focus(bool) override { refresh(); }
    int on_redraw(Redraw& m) override;
    int on_capture_lost(MouseCaptureLost& m) override;
    int on_mouse_move(MouseMove& m) override;
    int on_mouse_click(MouseClick& m) override;
    int on_notify(Notify& m) override;

private:
    bool step(double by);
    bool start_timer(float period);
    void stop_timer();
    const Picture* layer(int slot) const;

    int arrow_ = None;
    int repeat_state_ = 0;
    Picture pictures_[SlotCount];
    bool show_pressed_ = true;
    double initial_delay_ = 0.5;
    double fast_after_ = 2.0;
    float slow_period_ = 0.1f;
    float fast_period_ = 0.03f;
    double handle_step_ = 1.0 / 180.0;
    double slow_step_ = 0.001;
    double fast_step_ = 0.005;
    double press_time_ = 0.0;
    int timer_id_ = -1;
    Point handle_anchor_;
    int handle_last_y_ = 0;
    bool handle_compatible_ = false;
};

} // namespace diviva
