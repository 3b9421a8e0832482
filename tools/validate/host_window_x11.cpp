/*
 * Gives the validator an X11 top-level window for a plug-in editor to open in, on a display
 * connection of its own. open_host_window gives up with a reason when DISPLAY is unset or cannot
 * be opened. Otherwise it creates, names and maps a simple window under the root, and syncs so the
 * window exists on the server before its id is handed out. HostWindowX11 owns both the window and
 * the connection and releases them in that order.
 */
#include "host_window.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace validate {

namespace {

class HostWindowX11 final : public HostWindow {
public:
    HostWindowX11(::Display* d, ::Window w) : display_(d), window_(w) {}
    ~HostWindowX11() override {
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    void* parent() const override { return reinterpret_cast<void*>(window_); }
    void pump(int ms) override {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do {
            // Events are read and dropped; pumping only keeps the connection's queue drained while
            // the editor works.
            while (XPending(display_) > 0) {
                XEvent ev;
                XNextEvent(display_, &ev);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (std::chrono::steady_clock::now() < end);
    }
    int children() const override {
        ::Window root = 0, parent = 0, *kids = nullptr;
        unsigned count = 0;
        // Synced first so child windows the editor has just created or destroyed show in the tree.
        XSync(display_, False);
        // A failed query answers -1, which a count of children below 1 also treats as no editor
        // window.
        if (XQueryTree(display_, window_, &root, &parent, &kids, &count) == 0) return -1;
        // The list is allocated by the server query; only the count is needed, so it is freed at
        // once.
        if (kids != nullptr) XFree(kids);
        return static_cast<int>(count);
    }

private:
    ::Display* display_;
    ::Window window_;
};

} // namespace

std::unique_ptr<HostWindow> open_host_window(int width, int height, std::string& why) {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        why = "no X display (DISPLAY is not set)";
        return nullptr;
    }
    ::Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        why = std::string("cannot open X display ") + name;
        return nullptr;
    }
    const int screen = DefaultScreen(d);
    const ::Window w = XCreateSimpleWindow(
        d, RootWindow(d, screen), 20, 20, static_cast<unsigned>(width),
        static_cast<unsigned>(height), 0, BlackPixel(d, screen), WhitePixel(d, screen));
    XStoreName(d, w, "moxidel-validate");
    XMapWindow(d, w);
    XSync(d, False);
    return std::make_unique<HostWindowX11>(d, w);
}

} // namespace validate
