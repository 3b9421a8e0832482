#include "gui/pot_behaviour.h"

#include "gui/control_interface.h"
#include "gui/messages.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace diviva {

namespace {

constexpr float TickPeriod = 0.03f;
// Vertical travel after which magnets no longer hold the goal: a deliberate drag.
constexpr int MagnetTravel = 16;

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

} // namespace

bool PotBehaviour::start(int mode, Point click, double now) {
    stop();
    mode_ = mode;
    // Asked once per drag: the capture and the reading of the motion must agree to the end,
    // whatever the setting does meanwhile.
    compatible_ = mode == Drag && ControlInterface::is_compatible_mouse();
    const int capture_mode =
        mode == Drag && !compatible_ ? MouseCapture::Relative : MouseCapture::Plain;
    MouseCapture capture(&control_, capture_mode);
    if (control_.handle_message(capture) != 0) {
        mode_ = Idle;
        return false;
    }
    captured_ = true;
    click_offset_ = click;
    last_time_ = now;
    SetTimer timer(&control_, TickPeriod);
    if (control_.handle_message(timer) != 0) {
        stop();
        return false;
    }
    timer_id_ = timer.id;
    velocity_ = 0.0;
    moved_ = false;
    if (mode == Drag) {
        target_ = goal_ = control_.get_value();
        glide_prev_ = 0.0;
        axis_mode_ = 0;
        smooth_x_ = 1.0f;
        smooth_y_ = 0.0f;
        vertical_travel_ = 0;
        first_move_ = true;
    }
    return true;
}

void PotBehaviour::stop() {
    if (timer_id_ != -1) {
        ClearTimer clear(timer_id_);
        control_.handle_message(clear);
        timer_id_ = -1;
    }
    if (captured_) release_capture(click_offset_);
    mode_ = Idle;
}

void PotBehaviour::release_capture(Point restore) {
    if (!captured_) return;
    captured_ = false;
    MouseRelease release(&control_, restore);
    control_.handle_message(release);
}

bool PotBehaviour::drag_move(Point pos, double now) {
    const bool compatible = compatible_;
    if (first_move_) {
        first_move_ = false;
        reference_ = pos;
        // Absolute positions say nothing until there is a previous one.
        if (compatible) return true;
    }
    int dx = pos.x, dy = -pos.y;
    if (compatible) {
        dx = pos.x - reference_.x;
        dy = reference_.y - pos.y;
        reference_ = pos;
    }
    if (dx == 0 && dy == 0) return true;

    smooth_x_ = 0.9f * static_cast<float>(std::abs(dx)) + 0.1f * smooth_x_;
    smooth_y_ = 0.9f * static_cast<float>(std::abs(dy)) + 0.1f * smooth_y_;
    const double angle =
        smooth_y_ < 1e-9f ? std::numbers::pi : std::atan2(double{smooth_x_}, double{smooth_y_});
    if (axis_mode_ == 1 && angle >= 0.375 * std::numbers::pi) {
        axis_mode_ = 0;
        vertical_travel_ = 0;
    } else if (axis_mode_ == 0 && angle < 0.125 * std::numbers::pi) {
        axis_mode_ = 1;
    }

    double step = 0.0;
    if (axis_mode_ == 1) {
        // Gain counts in octaves, so that the neutral 0 leaves the drag range as set.
        step = dy * std::exp2(gain);
        vertical_travel_ += std::abs(dy);
    } else {
        step = dx;
    }
    step /= drag_range;

    // Overshoot builds while the motion goes on outwards and is dropped as soon as it turns.
    if (target_ > 1.0 && step < 0.0)
        target_ = 1.0 + step;
    else if (target_ < 0.0 && step > 0.0)
        target_ = 0.0 + step;
    else
        target_ += step;
    update_goal();

    if (const auto v = glide(now)) return control_.set_value_user(*v, 200);
    return true;
}

void PotBehaviour::update_goal() {
    if (vertical_travel_ > MagnetTravel || !magnets_ || magnets_->empty()) {
        goal_ = target_;
        return;
    }
    const double candidate = clamp01(target_);
    double nearest = magnets_->front();
    for (double m : *magnets_)
        if (std::fabs(m - candidate) < std::fabs(nearest - candidate)) nearest = m;
    const bool goal_in_range = goal_ >= 0.0 && goal_ <= 1.0;
    if (3.0 * std::fabs(nearest - candidate) < std::fabs(candidate - goal_) || !goal_in_range)
        goal_ = nearest;
}

std::optional<double> PotBehaviour::glide(double now) {
    const double dt = now - last_time_;
    const double value = control_.get_value();
    const double d = goal_ - value;
    const double dist = std::fabs(d);
    double next = clamp01(goal_);
    if (dist > 1e-6) {
        double k = 3.0;
        // Closing in faster than the steady pace: keep the pace rather than crawl at the end.
        if (dist >= 1e-9 && 1.5 * dist < glide_prev_) k = 3.0 * glide_prev_ / dist;
        next = clamp01(value + d * (1.0 - std::exp(-2.0 * std::numbers::pi * k * dt)));
    }
    glide_prev_ = dist;
    last_time_ = now;
    if (next == value) return std::nullopt;
    return next;
}

std::optional<double> PotBehaviour::spin(double rate, double now) {
    const double dt = now - last_time_;
    const bool stopping = std::fabs(rate) < 1e-9;
    if (std::fabs(velocity_) < 1e-6 && std::fabs(8.0 * rate) < 1e-9) {
        velocity_ = 0.0;
    } else if (moved_) {
        if (!stopping) velocity_ = rate;
    } else {
        // Speeds up slowly, stops quickly, and never overshoots the rate.
        const double k = stopping ? 1.0 : 64.0;
        const double next = velocity_ + 8.0 * (rate - velocity_) / k * dt;
        velocity_ = rate >= velocity_ ? std::clamp(next, velocity_, rate)
                                      : std::clamp(next, rate, velocity_);
    }
    moved_ = false;
    const double value = control_.get_value();
    const double next = clamp01(value + velocity_ * dt);
    last_time_ = now;
    if (next == value) return std::nullopt;
    return next;
}

} // namespace diviva
