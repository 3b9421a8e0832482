#pragma once

#include "gui/memory_rendering_buffer.h"

#include <X11/Xlib.h>

#include <functional>
#include <string>

namespace x11_test {

// Real input and real pixels on an X display (a virtual one in the tests): XTEST for the
// pointer and keyboard, XGetImage on the root window to read back what is shown.
class TestScreen {
public:
    // Opens $DISPLAY; is_open() tells whether that worked.
    TestScreen();
    ~TestScreen();
    TestScreen(const TestScreen&) = delete;
    TestScreen& operator=(const TestScreen&) = delete;

    bool is_open() const { return display_ != nullptr; }
    // True when the server has the XTEST extension.
    bool has_xtest() const { return xtest_; }
    ::Display* display() const { return display_; }

    // A host's editor frame: a plain top-level window of width x height at (x, y), mapped, its
    // MapNotify awaited; 0 on failure.
    ::Window create_frame(int width, int height, int x = 40, int y = 40);
    // Where a window's point (x, y) lies on the screen.
    void to_screen(::Window window, int& x, int& y) const;

    // Runs `idle` (the host's effEditIdle) and reads this connection's events every 10 ms
    // for `ms` milliseconds.
    void run(int ms);
    void set_idle(std::function<void()> idle) { idle_ = std::move(idle); }

    void move_to(int x, int y);
    void button(unsigned number, bool down);
    void click(int x, int y, unsigned number = 1);
    void key(unsigned long keysym, bool down);
    void press(unsigned long keysym);
    // Types Latin-1 text key by key, with Shift where the keyboard map asks for it.
    void type(const std::string& text);
    // The pointer on the screen.
    void pointer(int& x, int& y) const;

    // The screen's pixels in a rectangle, 0x00RRGGBB.
    diviva::PixelImage capture(int x, int y, int width, int height) const;
    // The override-redirect windows mapped on the screen now, topmost last.
    std::vector<::Window> popups() const;
    // A window's rectangle on the screen.
    bool geometry(::Window window, int& x, int& y, int& width, int& height) const;

private:
    KeyCode spare_keycode_for(unsigned long keysym);

    ::Display* display_ = nullptr;
    bool xtest_ = false;
    std::function<void()> idle_;
};

// A file beside the test program, for its screen captures.
std::string beside_program(const std::string& name);
// Writes the picture as a PNG; false when the file cannot be written.
bool save_png(const diviva::PixelImage& image, const std::string& path);

} // namespace x11_test
