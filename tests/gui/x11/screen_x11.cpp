/*
 * Drives a real X display for tests: it opens a connection, maps a host-like top-level frame,
 * fakes pointer and key input through XTEST and reads back the pointer, pixels, popup windows and
 * window rectangles. Each fake input is followed by XSync so the server has taken it before the
 * caller goes on. run() is what then gives the window under test time to react: it drains this
 * connection's queue and calls the idle callback every 10 ms. type() relies on key(), press() and
 * spare_keycode_for(), which maps a free keycode for a character the keyboard lacks.
 */
#include "screen_x11.h"

#include "skin_sheet/skin_sheet.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <exception>
#include <thread>

#include <unistd.h>

namespace x11_test {

TestScreen::TestScreen() {
    // The server now and then refuses one of many connections made in a burst.
    for (int attempt = 0; attempt < 5 && display_ == nullptr; ++attempt) {
        display_ = XOpenDisplay(nullptr);
        if (display_ == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Without a display xtest_ stays false.
    if (display_ == nullptr) return;
    int event = 0, error = 0, major = 0, minor = 0;
    xtest_ = XTestQueryExtension(display_, &event, &error, &major, &minor) != 0;
}

TestScreen::~TestScreen() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

::Window TestScreen::create_frame(int width, int height, int x, int y) {
    const int screen = DefaultScreen(display_);
    const ::Window frame = XCreateSimpleWindow(display_, RootWindow(display_, screen), x, y,
                                               static_cast<unsigned>(width),
                                               static_cast<unsigned>(height), 0, 0, 0x404040);
    if (frame == 0) return 0;
    // StructureNotifyMask makes the server report the frame's MapNotify to this connection; it is
    // polled up to 200 times 5 ms apart, about one second, before giving up with 0.
    XSelectInput(display_, frame, StructureNotifyMask);
    XMapWindow(display_, frame);
    for (int i = 0; i < 200; ++i) {
        XEvent event;
        if (XCheckTypedWindowEvent(display_, frame, MapNotify, &event)) return frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}

void TestScreen::to_screen(::Window window, int& x, int& y) const {
    ::Window child = 0;
    int sx = 0, sy = 0;
    // The returned child and status are ignored; x and y go in as window coordinates and come out
    // as root ones.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &sx, &sy, &child);
    x = sx;
    y = sy;
}

void TestScreen::run(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        // XSync first so events caused by earlier requests are already queued; they are read only
        // to empty the queue.
        XSync(display_, False);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
        }
        if (idle_) idle_();
        // A do-while, so even run(0) makes one pass.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < end);
}

void TestScreen::move_to(int x, int y) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XSync(display_, False);
}

void TestScreen::button(unsigned number, bool down) {
    XTestFakeButtonEvent(display_, number, down ? True : False, CurrentTime);
    XSync(display_, False);
}

// The pauses after the move and the press let the window handle each before the next, and the 150
// ms after the release let the click's effects settle.
void TestScreen::click(int x, int y, unsigned number) {
    move_to(x, y);
    run(40);
    button(number, true);
    run(40);
    button(number, false);
    run(150);
}

void TestScreen::key(unsigned long keysym, bool down) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    // A keysym that no keycode produces is dropped silently.
    if (code == 0) return;
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XSync(display_, False);
}

void TestScreen::press(unsigned long keysym) {
    key(keysym, true);
    run(20);
    key(keysym, false);
    run(30);
}

void TestScreen::type(const std::string& text) {
    for (char c : text) {
        // Going through unsigned char turns bytes from 0x80 up into keysyms 0x80..0xFF rather than
        // negative values; Latin-1 keysyms equal their character codes.
        const auto keysym = static_cast<unsigned long>(static_cast<unsigned char>(c));
        KeyCode code = XKeysymToKeycode(display_, keysym);
        if (code == 0) code = spare_keycode_for(keysym);
        if (code == 0) continue;
        // The keysym in the second column of the keyboard map needs Shift.
        const bool shift = XkbKeycodeToKeysym(display_, code, 0, 0) != keysym &&
                           XkbKeycodeToKeysym(display_, code, 0, 1) == keysym;
        if (shift) key(XK_Shift_L, true);
        press(keysym);
        if (shift) key(XK_Shift_L, false);
    }
}

KeyCode TestScreen::spare_keycode_for(unsigned long keysym) {
    // A character the keyboard map lacks (é on a US map) goes on a keycode that has nothing.
    int low = 0, high = 0;
    XDisplayKeycodes(display_, &low, &high);
    // Searches from the highest keycode down for one whose every column is NoSymbol.
    for (int code = high; code >= low; --code) {
        int per_code = 0;
        KeySym* syms = XGetKeyboardMapping(display_, static_cast<KeyCode>(code), 1, &per_code);
        bool empty = true;
        for (int i = 0; i < per_code; ++i)
            empty = empty && syms[i] == NoSymbol;
        if (syms != nullptr) XFree(syms);
        if (!empty) continue;
        // The keysym goes in both columns so type()'s Shift test stays false; the server keeps the
        // mapping, so later lookups of the same keysym find this keycode directly.
        KeySym mapping[2] = {keysym, keysym};
        XChangeKeyboardMapping(display_, code, 2, mapping, 1);
        XSync(display_, False);
        run(50); // the mapping notice reaches every client
        return static_cast<KeyCode>(code);
    }
    // 0 when every keycode has a symbol; type() then skips the character.
    return 0;
}

void TestScreen::pointer(int& x, int& y) const {
    ::Window root = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &wx, &wy, &mask);
}

diviva::PixelImage TestScreen::capture(int x, int y, int width, int height) const {
    diviva::PixelImage image;
    // Sized before the grab, so a failed XGetImage still returns an image of the asked size.
    image.resize({width, height});
    XImage* shot =
        XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (shot == nullptr) return image;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            image.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(col)] =
                static_cast<std::uint32_t>(XGetPixel(shot, col, row)) & 0x00FFFFFFu;
    XDestroyImage(shot);
    return image;
}

std::vector<::Window> TestScreen::popups() const {
    std::vector<::Window> found;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
        return found;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a{};
        // XQueryTree lists children bottom to top, so the last match is the topmost;
        // override-redirect and viewable together pick the mapped unmanaged windows such as menus.
        if (XGetWindowAttributes(display_, children[i], &a) && a.override_redirect &&
            a.map_state == IsViewable)
            found.push_back(children[i]);
    }
    if (children != nullptr) XFree(children);
    return found;
}

bool TestScreen::geometry(::Window window, int& x, int& y, int& width, int& height) const {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display_, window, &a)) return false;
    x = 0;
    y = 0;
    // Translating (0,0) gives the window's top-left corner on the screen.
    to_screen(window, x, y);
    width = a.width;
    height = a.height;
    return true;
}

std::string beside_program(const std::string& name) {
    char path[4096] = {};
    // readlink adds no terminating NUL, hence the length n and one byte kept spare; on failure the
    // folder is empty and the name stays relative to the working directory.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string folder = n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
    const std::size_t slash = folder.find_last_of('/');
    // Keeps the trailing slash: a program at /a/b/prog gives /a/b/ followed by the name.
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    return folder + name;
}

bool save_png(const diviva::PixelImage& image, const std::string& path) {
    try {
        // Any std::exception from the writer becomes false.
        skin_sheet::write_png(image, path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace x11_test
