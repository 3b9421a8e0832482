#pragma once

#include <X11/Xlib.h>

namespace diviva {

// X protocol errors on the connections this library opened are counted here instead of reaching
// the host: Xlib's default handler ends the process, and a host that destroys its window before
// closing the editor makes every later call on our child window fail. Errors on connections
// that are not ours go on to whichever handler was installed before us.
//
// Xlib keeps one error handler per process, so the trap is installed while at least one of our
// connections is watched and the previous handler is put back when the last one goes.
class X11ErrorTrap {
public:
    // Editor thread (effEditOpen); allocates a slot; takes a lock. False when the table is full.
    static bool watch(::Display* display);
    // Editor thread (effEditClose); takes a lock. Restores the previous handler after the last.
    static void unwatch(::Display* display);
    // Any thread; takes a lock. Errors seen on the connection since it was first watched.
    static int get_error_count(::Display* display);

private:
    static int on_error(::Display* display, ::XErrorEvent* event);
};

} // namespace diviva
