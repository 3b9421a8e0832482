/*
 * Toggles the value on a click and animates phase_, the level the frames show, over the button
 * timer's ticks; refresh snaps phase_ back to the value whenever no animation runs.
 */
#include "gui/flip_flop.h"

#include "gui/event_listener_interface.h"
#include "gui/messages.h"

#include <algorithm>
#include <cmath>

namespace diviva {

int FlipFlop::on_mouse_click(MouseClick& m) {
    if (m.buttons == 0 || !enabled_) return 0;
    cancel_interaction();
    const bool animate = std::fabs(duration_) >= 1e-9;
    // The old state stays on show until the first tick moves it.
    animating_ = animate;
    // Rounds the value to a state, then flips it: 0.3 becomes 1 and 0.7 becomes 0.
    if (!set_value_user(1.0 - std::floor(value_ + 0.5), EventListenerInterface::SourceUser)) {
        animating_ = false;
        return 0;
    }
    if (!animate) {
        phase_ = value_;
        refresh();
        return 0;
    }
    press_time_ = now();
    // Without a timer no tick would come, so refresh shows the new state at once.
    if (!start_timer()) animating_ = false;
    refresh();
    return 0;
}

int FlipFlop::on_notify(Notify& m) {
    if (m.id != get_timer_id()) return -1;
    const double t = m.time - press_time_;
    if (t >= duration_) {
        phase_ = std::clamp(value_, 0.0, 1.0);
        end_animation();
    } else {
        // With a duration of 0.2 s and 0.05 s gone, phase is 0.25 when heading for 1 and 0.75 when
        // heading for 0.
        phase_ = value_ >= 0.5 ? t / duration_ : 1 - t / duration_;
    }
    refresh();
    return 0;
}

void FlipFlop::refresh() {
    if (!animating_) phase_ = std::clamp(value_, 0.0, 1.0);
    invalidate();
}

void FlipFlop::end_animation() {
    animating_ = false;
    stop_timer();
}

void FlipFlop::cancel_interaction() {
    // A timer id of -1 means no animation is running.
    if (get_timer_id() == -1) return;
    end_animation();
    // An animation cut short shows the state it was heading for.
    phase_ = std::clamp(value_, 0.0, 1.0);
    refresh();
}

} // namespace diviva
