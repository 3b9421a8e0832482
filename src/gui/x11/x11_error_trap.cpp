#include "gui/x11/x11_error_trap.h"

#include <array>
#include <mutex>

namespace diviva {

namespace {

struct Watched {
    ::Display* display = nullptr;
    int errors = 0;
};

// Two connections per open editor (the window's and its event thread's); a host with more open
// editors than this gets no trap for the extra ones, and says so by a failed open.
constexpr std::size_t MaxWatched = 64;

// The handler may run on the event thread (its own connection) while the editor thread opens
// or closes another window: the table is guarded.
std::mutex table_mutex;
std::array<Watched, MaxWatched> table;
int watched_count = 0;
XErrorHandler previous_handler = nullptr;

} // namespace

bool X11ErrorTrap::watch(::Display* display) {
    std::lock_guard lock(table_mutex);
    for (Watched& w : table)
        if (w.display == nullptr) {
            w = {display, 0};
            if (watched_count++ == 0) previous_handler = XSetErrorHandler(&X11ErrorTrap::on_error);
            return true;
        }
    return false;
}

void X11ErrorTrap::unwatch(::Display* display) {
    std::lock_guard lock(table_mutex);
    for (Watched& w : table)
        if (w.display == display) {
            w = {};
            if (--watched_count == 0) {
                const XErrorHandler current = XSetErrorHandler(previous_handler);
                // Someone installed a handler after ours: theirs stays.
                if (current != &X11ErrorTrap::on_error) XSetErrorHandler(current);
                previous_handler = nullptr;
            }
            return;
        }
}

int X11ErrorTrap::get_error_count(::Display* display) {
    std::lock_guard lock(table_mutex);
    for (const Watched& w : table)
        if (w.display == display) return w.errors;
    return 0;
}

int X11ErrorTrap::on_error(::Display* display, ::XErrorEvent* event) {
    XErrorHandler forward = nullptr;
    {
        std::lock_guard lock(table_mutex);
        for (Watched& w : table)
            if (w.display == display) {
                ++w.errors;
                return 0;
            }
        forward = previous_handler;
    }
    return forward != nullptr ? forward(display, event) : 0;
}

} // namespace diviva
