/*
 * A press acts at once and restarts the timer. Each notification sets flash_ from the time since
 * the press: it rises from 0 to 1 over the first half of duration_, falls back to 0 over the
 * second, then the timer stops.
 */
#include "gui/push_button.h"

#include "gui/messages.h"

namespace diviva {

int PushButton::on_mouse_click(MouseClick& m) {
    if (m.buttons == 0 || !enabled_) return 0;
    stop_timer();
    notify_action(0, 0);
    start_timer();
    press_time_ = now();
    return 0;
}

int PushButton::on_notify(Notify& m) {
    // Any other timer's notification is passed back with -1.
    if (m.id != get_timer_id()) return -1;
    const double t = m.time - press_time_;
    if (t >= duration_) {
        flash_ = 0.0;
        stop_timer();
    } else if (t <= duration_ / 2) {
        // Example: t = duration_/4 gives 0.5 while rising, and t = 3·duration_/4 gives 0.5 while
        // falling.
        flash_ = 2 * t / duration_;
    } else {
        flash_ = 2 * (1 - t / duration_);
    }
    refresh();
    return 0;
}

void PushButton::cancel_interaction() {
    stop_timer();
    if (flash_ != 0.0) {
        flash_ = 0.0;
        refresh();
    }
}

} // namespace diviva
