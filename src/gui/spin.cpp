/*
 * Spin layers picture slots for body, arrows, handle and focus, with pressed variants. A click on
 * an arrow captures the mouse, steps once by slow_step_ and starts a slow timer; on_notify repeats
 * slow steps after initial_delay_, then, past fast_after_, swaps to a fast_period_ timer with fast
 * steps. A click on the handle captures the mouse instead, and on_mouse_move steps with the
 * vertical motion. Button release, a refused step or a failed timer ends the interaction through
 * cancel_interaction, which stops the timer and gives the capture back. on_capture_lost resets the
 * same state without sending a release.
 */
#include "gui/spin.h"

#include "gui/messages.h"

#include <algorithm>

namespace diviva {

// A slot out of range is ignored. set_origin must come after set_picture, because set_picture
// resets the origin.
void Spin::set_picture(int slot, const PicDataInterface* picture, Point origin) {
    if (slot < 0 || slot >= SlotCount) return;
    pictures_[slot].set_picture(picture);
    pictures_[slot].set_origin(origin);
    refresh();
}

void Spin::set_timing(double initial_delay, double fast_after, float slow_period,
                      float fast_period) {
    initial_delay_ = initial_delay;
    fast_after_ = fast_after;
    slow_period_ = slow_period;
    fast_period_ = fast_period;
}

void Spin::set_steps(double handle_step, double slow_step, double fast_step) {
    handle_step_ = handle_step;
    slow_step_ = slow_step;
    fast_step_ = fast_step;
}

// No range check here; a slot with no picture gives null, so callers skip it.
const Picture* Spin::layer(int slot) const {
    const Picture& p = pictures_[slot];
    return p.get_picture() != nullptr ? &p : nullptr;
}

// Drawn in order: body, up, down, handle, focus, overlays. A held part uses its pressed picture
// only when show_pressed_ is set and that picture exists, and falls back to the normal one
// otherwise.
int Spin::on_redraw(Redraw& m) {
    const Box box = to_control(m.box);
    const auto draw = [&](int normal, int pressed, bool held) {
        const Picture* p = held && show_pressed_ ? layer(pressed) : nullptr;
        if (p == nullptr) p = layer(normal);
        if (p != nullptr) p->draw(box, m.target);
    };
    if (const Picture* body = layer(SlotBody)) body->draw(box, m.target);
    draw(SlotUp, SlotUpPressed, arrow_ == Up);
    draw(SlotDown, SlotDownPressed, arrow_ == Down);
    draw(SlotHandle, SlotHandlePressed, arrow_ == Handle);
    if (focused_)
        if (const Picture* focus = layer(SlotFocus)) focus->draw(box, m.target);
    draw_overlay(box, m.target);
    return 0;
}

// The value stays within [0, 1]; when set_value_user returns false, the interaction ends.
bool Spin::step(double by) {
    if (set_value_user(std::clamp(value_ + by, 0.0, 1.0), 200)) return true;
    cancel_interaction();
    return false;
}

// timer_id_ changes only when the timer is granted; -1 means none runs.
bool Spin::start_timer(float period) {
    SetTimer timer(this, period);
    if (send(timer) != 0) return false;
    timer_id_ = timer.id;
    return true;
}

void Spin::stop_timer() {
    if (timer_id_ == -1) return;
    ClearTimer clear(timer_id_);
    send(clear);
    timer_id_ = -1;
}

// A message with no buttons ends any interaction. A press while one is already running is ignored.
// p is the click relative to position_, which is what Picture::contains takes.
int Spin::on_mouse_click(MouseClick& m) {
    if (m.buttons == 0) {
        cancel_interaction();
        return 0;
    }
    if (!enabled_ || arrow_ != None) return 0;
    const Point p{m.pos.x - position_.x, m.pos.y - position_.y};
    const Picture* up = layer(SlotUp);
    const Picture* down = layer(SlotDown);
    const int arrow = up != nullptr && up->contains(p)       ? Up
                      : down != nullptr && down->contains(p) ? Down
                                                             : None;
    // The arrows lie over the handle's ends and are drawn above it: they take the click there.
    const Picture* handle = layer(SlotHandle);
    if (arrow == None && handle != nullptr && handle->contains(p)) {
        // Asked once per drag, as the knobs do.
        handle_compatible_ = is_compatible_mouse();
        // Absolute positions need a plain capture; otherwise a relative capture reports the motion
        // itself.
        const int mode = handle_compatible_ ? MouseCapture::Plain : MouseCapture::Relative;
        MouseCapture capture(this, mode);
        if (send(capture) != 0) return 0;
        arrow_ = Handle;
        handle_anchor_ = m.pos;
        handle_last_y_ = m.pos.y;
        refresh();
        return 0;
    }
    if (arrow == None) return 0;
    MouseCapture capture(this, MouseCapture::Plain);
    if (send(capture) != 0) return 0;
    // Without a timer there is nothing to repeat, so the capture just taken is given back.
    if (!start_timer(slow_period_)) {
        MouseRelease release(this);
        send(release);
        return 0;
    }
    arrow_ = arrow;
    repeat_state_ = 0;
    press_time_ = now();
    // The first step lands at the press; the timer only repeats it.
    step(arrow == Up ? slow_step_ : -slow_step_);
    refresh();
    return 0;
}

// In relative mode pos.y is already the motion. Moving up raises the value: dy = -3 with
// handle_step_ 0.01 adds 0.03.
int Spin::on_mouse_move(MouseMove& m) {
    if (arrow_ != Handle) return -1;
    int dy = m.pos.y;
    if (handle_compatible_) {
        dy = m.pos.y - handle_last_y_;
        handle_last_y_ = m.pos.y;
    }
    if (dy != 0) step(-dy * handle_step_);
    return 0;
}

// Example: initial_delay_ 0.5 and fast_after_ 2: a tick at 0.3 does nothing, a tick at 0.6 steps
// slowly, and a tick at 2.1 switches to the fast timer and steps fast.
int Spin::on_notify(Notify& m) {
    if (m.id != timer_id_ || (arrow_ != Up && arrow_ != Down)) return -1;
    const double elapsed = m.time - press_time_;
    const double sign = arrow_ == Up ? 1.0 : -1.0;
    if (repeat_state_ == 0 && elapsed > initial_delay_) repeat_state_ = 1;
    if (repeat_state_ == 1) {
        if (elapsed > fast_after_) {
            repeat_state_ = 2;
            stop_timer();
            // The slow timer is already cleared, so a refused fast timer ends the interaction.
            if (!start_timer(fast_period_)) {
                cancel_interaction();
                return 0;
            }
            step(sign * fast_step_);
        } else {
            step(sign * slow_step_);
        }
    } else if (repeat_state_ == 2) {
        step(sign * fast_step_);
    }
    return 0;
}

void Spin::cancel_interaction() {
    if (arrow_ == None) return;
    stop_timer();
    // The hidden cursor of a handle drag comes back where the drag began.
    MouseRelease release(this, arrow_ == Handle ? handle_anchor_ : Point{0, 0});
    send(release);
    arrow_ = None;
    refresh();
}

// The capture is already gone, so, unlike in cancel_interaction, no release is sent.
int Spin::on_capture_lost(MouseCaptureLost&) {
    if (arrow_ == None) return 0;
    stop_timer();
    arrow_ = None;
    refresh();
    return 0;
}

} // namespace diviva
