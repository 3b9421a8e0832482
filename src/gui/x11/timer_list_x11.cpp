#include "gui/x11/timer_list_x11.h"

#include "gui/window_interface.h"

#include <algorithm>

namespace diviva {

void TimerListX11::start(int id, double period, double now) {
    // A zero period would fall due on every pump: a tick per pump is what it gets.
    period = std::max(period, 0.0);
    for (Record& r : records_)
        if (r.id == id) {
            r = {id, period, now + period};
            return;
        }
    records_.push_back({id, period, now + period});
    due_ids_.reserve(records_.size());
}

bool TimerListX11::stop(int id) {
    const auto it =
        std::find_if(records_.begin(), records_.end(), [&](const Record& r) { return r.id == id; });
    if (it == records_.end()) return false;
    records_.erase(it);
    return true;
}

void TimerListX11::stop_all(WindowInterface& window) {
    for (const Record& r : records_)
        window.remove_timer(r.id);
    records_.clear();
}

double TimerListX11::next_due() const {
    double next = -1.0;
    for (const Record& r : records_)
        if (next < 0.0 || r.due < next) next = r.due;
    return next;
}

void TimerListX11::deliver_due(WindowInterface& window, double now) {
    due_ids_.clear();
    for (Record& r : records_)
        if (r.due <= now) {
            due_ids_.push_back(r.id);
            r.due += r.period;
            if (r.due <= now) r.due = now + r.period;
        }
    // The ids were copied out: a handler may start or stop timers, which moves the records.
    for (int id : due_ids_) {
        const bool still_running = std::any_of(records_.begin(), records_.end(),
                                               [&](const Record& r) { return r.id == id; });
        if (still_running && window.find_timer(id) != nullptr) window.deliver_timer(id, now);
    }
}

} // namespace diviva
