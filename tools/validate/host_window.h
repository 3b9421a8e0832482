#pragma once

#include <memory>
#include <string>

namespace validate {

// A plain top-level window of the host's, the parent a plug-in's editor opens in. Made, pumped
// and destroyed on one thread (the host's window thread); may block for the time asked in pump.
class HostWindow {
public:
    virtual ~HostWindow() = default;
    // The parent as the editor call takes it: an X11 window id or an HWND.
    virtual void* parent() const = 0;
    // Handles the window system's events for about ms milliseconds.
    virtual void pump(int ms) = 0;
    // How many child windows the parent has now (the editor's, while it is open).
    virtual int children() const = 0;
};

// Opens a window of the given size; null, with the reason, when there is no window system to
// open it on (no display).
std::unique_ptr<HostWindow> open_host_window(int width, int height, std::string& why);

} // namespace validate
