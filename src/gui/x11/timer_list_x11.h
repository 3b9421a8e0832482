#pragma once

#include <vector>

namespace diviva {

class WindowInterface;

// The toolkit timers of one X11 window. X has no timers: each record keeps its period and the
// time it falls due, and the window's pump delivers those whose time has come.
class TimerListX11 {
public:
    struct Record {
        int id;
        double period; // seconds
        double due;    // seconds on sys::clock_seconds
    };

    // Editor thread; allocates. Starts (or restarts) timer `id`, first due `period` from `now`.
    void start(int id, double period, double now);
    // Editor thread; no allocation. False when the timer was not running.
    bool stop(int id);
    // Editor thread; no allocation. Forgets every record and the window's handlers for them.
    void stop_all(WindowInterface& window);
    // Editor thread; no allocation. When the next timer falls due; a negative number when none
    // runs.
    double next_due() const;
    // Editor thread; may allocate (the handlers' work, and the id list once). Hands every due
    // timer one tick; a timer that fell behind ticks once and is rescheduled from now.
    void deliver_due(WindowInterface& window, double now);

    // Editor thread; no allocation.
    const std::vector<Record>& get_records() const { return records_; }

private:
    std::vector<Record> records_;
    std::vector<int> due_ids_;
};

} // namespace diviva
