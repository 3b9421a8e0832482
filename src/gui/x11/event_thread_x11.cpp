#include "gui/x11/event_thread_x11.h"

#include "gui/x11/x11_connection.h"
#include "gui/x11/x11_error_trap.h"
#include "sys/clock.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>

namespace diviva {

namespace {

// After a wake-up, how long the thread waits for the host's idle before it looks again.
constexpr int PumpWaitMs = 200;

} // namespace

EventThreadX11::~EventThreadX11() {
    stop();
}

bool EventThreadX11::start(int connection_fd, const std::string& display_name,
                           ::Window host_window) {
    if (thread_.joinable()) return true;
    wake_display_ = open_x_connection(display_name.c_str());
    if (wake_display_ == nullptr) return false;
    if (!X11ErrorTrap::watch(wake_display_)) {
        XCloseDisplay(wake_display_);
        wake_display_ = nullptr;
        return false;
    }
    wake_atom_ = XInternAtom(wake_display_, "_MOXIDEL_EDITOR_WAKE", False);
    event_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (event_fd_ < 0) {
        stop();
        return false;
    }
    connection_fd_ = connection_fd;
    host_window_ = host_window;
    stopping_.store(false);
    waiting_for_pump_.store(false);
    next_due_.store(-1.0);
    last_pump_.store(sys::clock_seconds());
    try {
        thread_ = std::thread([this] { run(); });
    } catch (...) {
        stop();
        return false;
    }
    return true;
}

void EventThreadX11::stop() {
    if (thread_.joinable()) {
        stopping_.store(true);
        signal();
        thread_.join();
    }
    if (event_fd_ >= 0) close(event_fd_);
    event_fd_ = -1;
    if (wake_display_ != nullptr) {
        XCloseDisplay(wake_display_);
        X11ErrorTrap::unwatch(wake_display_);
        wake_display_ = nullptr;
    }
}

void EventThreadX11::pumped(double now, double next_due) {
    last_pump_.store(now, std::memory_order_relaxed);
    const double previous = next_due_.exchange(next_due, std::memory_order_relaxed);
    const bool earlier = next_due >= 0.0 && (previous < 0.0 || next_due < previous);
    if (waiting_for_pump_.exchange(false, std::memory_order_acq_rel) || earlier) signal();
}

void EventThreadX11::signal() {
    if (event_fd_ < 0) return;
    const std::uint64_t one = 1;
    // A full counter already says "look again".
    [[maybe_unused]] const ssize_t written = write(event_fd_, &one, sizeof one);
}

void EventThreadX11::drain() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = read(event_fd_, &count, sizeof count);
}

void EventThreadX11::wake_host() {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = host_window_;
    // A client message of a type the host does not know: every toolkit ignores it, but it ends
    // the host's wait for events.
    event.xclient.message_type = wake_atom_;
    event.xclient.format = 32;
    XSendEvent(wake_display_, host_window_, False, NoEventMask, &event);
    XFlush(wake_display_);
    wakes_.fetch_add(1, std::memory_order_relaxed);
}

void EventThreadX11::run() {
    bool connection_open = true;
    while (!stopping_.load()) {
        const double due = next_due_.load(std::memory_order_relaxed);
        int timeout = -1;
        if (due >= 0.0) {
            const double wait = std::ceil((due - sys::clock_seconds()) * 1000.0);
            timeout = wait <= 0.0 ? 0 : static_cast<int>(std::min(wait, 1.0e6));
        }
        pollfd fds[2] = {{event_fd_, POLLIN, 0}, {connection_fd_, POLLIN, 0}};
        const int ready = poll(fds, connection_open ? 2 : 1, timeout);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            drain();
            continue;
        }
        if (connection_open && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            // The server went away: nothing more will arrive; timers still wake the host.
            connection_open = false;
            continue;
        }
        // X input is waiting, or a timer fell due. The input stays readable until the host's
        // idle reads it: the thread waits for that pump, and wakes the host once the pump is
        // late.
        const double since = sys::clock_seconds() - last_pump_.load(std::memory_order_relaxed);
        int wait_ms = PumpWaitMs;
        if (since > LateIdle)
            wake_host();
        else
            wait_ms = static_cast<int>(std::ceil((LateIdle - since) * 1000.0)) + 1;
        waiting_for_pump_.store(true, std::memory_order_release);
        pollfd wait_fd{event_fd_, POLLIN, 0};
        if (poll(&wait_fd, 1, wait_ms) > 0) drain();
    }
}

} // namespace diviva
