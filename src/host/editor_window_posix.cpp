#include "host/editor_window.h"

namespace zevu {

// Hosts on Linux embed X11 windows; until the toolkit has one, the plug-in offers no editor
// rather than one that cannot open.
std::unique_ptr<diviva::WindowInterface> create_system_editor_window() {
    return nullptr;
}

} // namespace zevu
