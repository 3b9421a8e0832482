#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <string>
#include <thread>

namespace diviva {

// The editor's own waiting thread. Hosts give a plug-in no event loop: all toolkit work and
// every Xlib call on the window's connection happen on the host's editor thread, in
// effEditIdle (and effEditOpen/Close). Hosts call effEditIdle at 15 to 60 Hz, some only when
// their own event loop goes idle. This thread waits, without touching any toolkit object or
// the window's connection, until X input is readable on that connection or the next toolkit
// timer falls due; when that happens and the host's idle is late, it sends a client message to
// the host's window through a second X connection of its own, which wakes a host whose event
// loop sleeps until its window has an event, so that the host's idle (and our pump) follows.
//
// Each connection is used by one thread only (the window's by the editor thread, the wake
// connection by this thread), so no XInitThreads is needed, which a plug-in could not call
// early enough anyway. The two threads share only atomics and an eventfd.
class EventThreadX11 {
public:
    // A late idle: this long after the last pump with something due, the host is woken.
    static constexpr double LateIdle = 0.05;

    EventThreadX11() = default;
    // Editor thread; joins the thread when it runs.
    ~EventThreadX11();
    EventThreadX11(const EventThreadX11&) = delete;
    EventThreadX11& operator=(const EventThreadX11&) = delete;

    // Editor thread (effEditOpen); allocates, opens a connection, starts the thread. Watches
    // `connection_fd` and wakes `host_window` on display `display_name`. False on failure.
    bool start(int connection_fd, const std::string& display_name, ::Window host_window);
    // Editor thread (effEditClose); blocks until the thread has ended; closes its connection.
    void stop();
    // Editor thread; no allocation; wait-free unless the thread waits for a pump or the
    // deadline moved earlier (then one write to the eventfd). Called at the end of every pump
    // with when the next timer falls due (negative: none).
    void pumped(double now, double next_due);

    // Any thread; wait-free. Wake-ups sent to the host so far.
    int get_wake_count() const { return wakes_.load(std::memory_order_relaxed); }
    // Any thread; wait-free.
    bool is_running() const { return thread_.joinable(); }

private:
    void run();
    void signal();
    void drain();
    void wake_host();

    std::thread thread_;
    int connection_fd_ = -1;
    int event_fd_ = -1;
    ::Display* wake_display_ = nullptr; // this thread's own connection
    ::Window host_window_ = 0;
    ::Atom wake_atom_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> waiting_for_pump_{false};
    std::atomic<double> next_due_{-1.0};
    std::atomic<double> last_pump_{0.0};
    std::atomic<int> wakes_{0};
};

} // namespace diviva
