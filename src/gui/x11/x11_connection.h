#pragma once

#include <X11/Xlib.h>

namespace diviva {

// Editor thread; may block up to about a tenth of a second. Opens a connection to the named
// display (null: $DISPLAY). Servers under a burst of connections now and then refuse one
// (EAGAIN, a reset), so a refused connection is tried again a few times before giving up.
// Null when no connection could be had.
::Display* open_x_connection(const char* name);

} // namespace diviva
