#pragma once

#include "gui/geometry.h"

#include <optional>
#include <vector>

namespace diviva {

class ControlInterface;

// The drag engine of a knob: turns mouse motion into a goal and glides the value towards it
// (mode 1), or turns the value at a rate that builds up while the button is held (mode 2).
// A 0.03 s timer keeps the value moving after the last motion and after release.
class PotBehaviour {
public:
    enum Mode { Idle = 0, Drag = 1, Spin = 2 };

    explicit PotBehaviour(ControlInterface& control) : control_(control) {}

    // Captures the mouse and starts the timer; false leaves the behaviour idle.
    bool start(int mode, Point click, double now);
    // Stops the timer, gives back a held capture and goes idle.
    void stop();
    // Gives back the capture, the cursor returning to `restore`; the timer keeps running.
    void release_capture(Point restore);
    void forget_capture() { captured_ = false; }

    // Motion in mode 1; false when a listener refused the change.
    bool drag_move(Point pos, double now);
    // Advances the glide; the new value, or none when it stays.
    std::optional<double> glide(double now);
    // Advances the spin at `rate` per second; the new value, or none when it stays.
    std::optional<double> spin(double rate, double now);

    void set_moved() { moved_ = true; }
    void set_magnets(const std::vector<double>& magnets) { magnets_ = magnets; }
    void clear_magnets() { magnets_.reset(); }
    bool has_magnets() const { return magnets_.has_value(); }

    int get_mode() const { return mode_; }
    int get_timer_id() const { return timer_id_; }
    int get_axis_mode() const { return axis_mode_; }
    // Whether the running drag reads absolute positions (the setting at its start).
    bool is_compatible() const { return compatible_; }
    double get_goal() const { return goal_; }
    double get_target() const { return target_; }
    double get_velocity() const { return velocity_; }

    // Read by the knob's drag range and gain.
    double drag_range = 200.0;
    double gain = 0.0;

private:
    void update_goal();

    double glide_prev_ = 0.0;
    double target_ = 0.0;
    double goal_ = 0.0;
    int axis_mode_ = 0;
    float smooth_x_ = 1.0f;
    float smooth_y_ = 0.0f;
    int vertical_travel_ = 0;
    bool first_move_ = true;
    Point reference_{0, 0};
    double velocity_ = 0.0;
    bool moved_ = false;
    double last_time_ = 0.0;
    std::optional<std::vector<double>> magnets_;
    ControlInterface& control_;
    Point click_offset_{0, 0};
    int timer_id_ = -1;
    int mode_ = Idle;
    bool captured_ = false;
    bool compatible_ = false;
};

} // namespace diviva
