#include "editor/editor_layout.h"
#include "gui/x11/window_x11.h"
#include "host/editor_window.h"

namespace zevu {

// Hosts on Linux embed X11 windows: effEditOpen hands over the X window id.
std::unique_ptr<diviva::WindowInterface> create_system_editor_window() {
    return std::make_unique<diviva::WindowX11>(diviva::Size{editor_size.width, editor_size.height});
}

} // namespace zevu
