#include "gui/x11/window_x11.h"

#include "gui/messages.h"
#include "gui/x11/menu_x11.h"
#include "gui/x11/rendering_buffer_x11.h"
#include "gui/x11/text_line_editor_x11.h"
#include "gui/x11/x11_connection.h"
#include "gui/x11/x11_error_trap.h"
#include "sys/clock.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>

namespace diviva {

namespace {

// Every window of this copy of the library lives on the host's editor thread.
int open_count = 0;

// What shows of the window beyond the content: the plain face colour Win32 paints there.
constexpr unsigned long FaceColour = 0xd4d0c8;
// More invalid boxes than this are painted as their union.
constexpr std::size_t MaxInvalidBoxes = 32;

constexpr long EventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                           StructureNotifyMask | LeaveWindowMask;

int button_bit(unsigned button) {
    switch (button) {
    case Button1: return MouseClick::Left;
    case Button2: return MouseClick::Middle;
    case Button3: return MouseClick::Right;
    default: return 0;
    }
}

int buttons_of(unsigned state) {
    return ((state & Button1Mask) ? MouseClick::Left : 0) |
           ((state & Button3Mask) ? MouseClick::Right : 0) |
           ((state & Button2Mask) ? MouseClick::Middle : 0);
}

int modifiers_of(unsigned state) {
    return ((state & ControlMask) ? MouseClick::Control : 0) |
           ((state & ShiftMask) ? MouseClick::Shift : 0);
}

Box united(const Box& a, const Box& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

WindowX11::WindowX11(Size size)
    : WindowInterface(size, std::make_unique<RenderingBufferX11>()),
      buffer_(static_cast<RenderingBufferX11*>(&use_rendering_buffer())),
      line_editor_(std::make_unique<TextLineEditorX11>(*this)),
      menu_(std::make_unique<MenuX11>(*this)) {}

WindowX11::~WindowX11() {
    close_platform();
    menu_.reset();
    line_editor_.reset();
}

int WindowX11::get_open_count() {
    return open_count;
}

int WindowX11::get_x_error_count() const {
    return display_ != nullptr ? X11ErrorTrap::get_error_count(display_) : 0;
}

int WindowX11::open_platform(void* parent) {
    if (display_ != nullptr) {
        // A second open without a close keeps the editor where it is; a window the host
        // destroyed meanwhile is replaced.
        if (window_alive_) return 0;
        close_platform();
    }
    parent_ = static_cast<::Window>(reinterpret_cast<std::uintptr_t>(parent));
    if (parent_ == 0) return -1;
    display_ = open_x_connection(nullptr);
    if (display_ == nullptr) return -1;
    if (!X11ErrorTrap::watch(display_)) {
        XCloseDisplay(display_);
        display_ = nullptr;
        return -1;
    }
    const int screen = DefaultScreen(display_);
    ::Visual* visual = DefaultVisual(display_, screen);
    const int depth = DefaultDepth(display_, screen);
    XSetWindowAttributes attributes{};
    // The child has the screen's visual whatever the host's window uses (some hosts give a
    // 32-bit one): a colormap and border pixel of its own make that legal.
    attributes.colormap = DefaultColormap(display_, screen);
    attributes.border_pixel = 0;
    attributes.background_pixmap = None; // no flash of a background before the first paint
    attributes.event_mask = EventMask;
    const Size size = is_fixed_size() ? get_content_size() : get_window_size();
    window_ =
        XCreateWindow(display_, parent_, 0, 0, static_cast<unsigned>(std::max(size.width, 1)),
                      static_cast<unsigned>(std::max(size.height, 1)), 0, depth, InputOutput,
                      visual, CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask, &attributes);
    XMapWindow(display_, window_);
    // Hosts move and resize their window right after the open: the child must exist by then,
    // and a parent id that is no window shows here as an error.
    XSync(display_, False);
    window_alive_ = window_ != 0 && X11ErrorTrap::get_error_count(display_) == 0;
    ++open_count;
    counted_ = true;
    if (!window_alive_ || !buffer_->set_window(display_, window_, visual, depth)) {
        close_platform();
        return -1;
    }
    const ::Pixmap empty = XCreatePixmap(display_, window_, 1, 1, 1);
    XColor black{};
    blank_cursor_ = XCreatePixmapCursor(display_, empty, empty, &black, &black, 0, 0);
    XFreePixmap(display_, empty);
    fill_gc_ = XCreateGC(display_, window_, 0, nullptr);
    XSetForeground(display_, fill_gc_, FaceColour);
    line_editor_->set_window(display_, window_);
    menu_->set_window(display_, window_);
    // Without the waiting thread the editor still works from the host's idle calls alone.
    event_thread_.start(ConnectionNumber(display_), DisplayString(display_), parent_);
    XFlush(display_);
    return 0;
}

void WindowX11::close_platform() {
    if (display_ == nullptr) return;
    if (window_alive_) {
        if (line_editor_->is_active()) line_editor_->stop(false);
        menu_->close();
    }
    timer_list_.stop_all(*this);
    event_thread_.stop();
    forget_window();
    line_editor_->set_window(nullptr, 0);
    menu_->set_window(nullptr, 0);
    buffer_->set_window(nullptr, 0, nullptr, 0);
    if (blank_cursor_ != 0) XFreeCursor(display_, blank_cursor_);
    blank_cursor_ = 0;
    if (fill_gc_ != nullptr) XFreeGC(display_, fill_gc_);
    fill_gc_ = nullptr;
    if (window_alive_) XDestroyWindow(display_, window_);
    window_alive_ = false;
    window_ = 0;
    // Whatever the host destroyed under us fails here, inside the trap.
    XSync(display_, False);
    ::Display* display = display_;
    display_ = nullptr;
    XCloseDisplay(display);
    X11ErrorTrap::unwatch(display);
    invalid_.clear();
    if (counted_) {
        --open_count;
        counted_ = false;
    }
}

void WindowX11::forget_window() {
    end_grab();
    lose_capture();
}

void WindowX11::on_destroyed() {
    // The host destroyed its window, and ours with it, before closing the editor: nothing that
    // hangs off the window may stay behind, and nothing may be sent to it any more.
    if (line_editor_->is_active()) line_editor_->stop(false);
    menu_->close();
    timer_list_.stop_all(*this);
    forget_window();
    window_alive_ = false;
    line_editor_->set_window(nullptr, 0);
    menu_->set_window(nullptr, 0);
    invalid_.clear();
}

void WindowX11::update_size() {
    if (!window_alive_) return;
    if (is_fixed_size()) {
        const Size size = get_content_size();
        XResizeWindow(display_, window_, static_cast<unsigned>(std::max(size.width, 1)),
                      static_cast<unsigned>(std::max(size.height, 1)));
    } else {
        const Size size = get_window_size();
        invalidate({0, 0, size.width, size.height});
    }
}

int WindowX11::handle_message(MessageInterface& message) {
    if (!window_alive_ || dynamic_cast<MessageUp*>(&message) == nullptr) return -1;
    if (auto* m = dynamic_cast<Invalidate*>(&message)) {
        const Box box = clip_to_content(m->box);
        if (box.right > box.left && box.bottom > box.top) invalidate(box);
        return 0;
    }
    if (auto* m = dynamic_cast<MouseCapture*>(&message)) return take_capture(*m);
    if (auto* m = dynamic_cast<MouseRelease*>(&message)) return give_back_capture(*m);
    if (auto* m = dynamic_cast<SetTimer*>(&message)) {
        const double now = sys::clock_seconds();
        timer_list_.start(m->id, static_cast<double>(m->period), now);
        add_timer(m->id, m->sender);
        // The waiting thread learns of an earlier deadline at once.
        event_thread_.pumped(now, timer_list_.next_due());
        return 0;
    }
    if (auto* m = dynamic_cast<ClearTimer*>(&message)) {
        const bool stopped = timer_list_.stop(m->id);
        const bool recorded = remove_timer(m->id) == 0;
        return stopped || recorded ? 0 : -1;
    }
    if (auto* m = dynamic_cast<TextInputRequest*>(&message)) {
        // One edit at a time: the open one ends as if the user had clicked elsewhere.
        if (line_editor_->is_active()) line_editor_->stop(true);
        return line_editor_->start(*m);
    }
    if (auto* m = dynamic_cast<TextInputStop*>(&message))
        return line_editor_->is_active() ? line_editor_->stop(m->commit) : -1;
    if (auto* m = dynamic_cast<MenuRequest*>(&message)) return menu_->open(*m);
    if (dynamic_cast<MenuStop*>(&message) != nullptr) return menu_->close();
    return -1;
}

int WindowX11::take_capture(const MouseCapture& m) {
    const bool hide = m.mode == MouseCapture::HiddenCursor || m.mode == MouseCapture::Relative;
    const int result = XGrabPointer(
        display_, window_, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
        GrabModeAsync, GrabModeAsync, None, hide ? blank_cursor_ : None, CurrentTime);
    if (result != GrabSuccess) return -1;
    grabbed_ = true;
    cursor_hidden_ = hide;
    if (hide) capture_time_ = last_warp_time_ = sys::clock_seconds();
    ::Window root = 0, child = 0;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned mask = 0;
    if (XQueryPointer(display_, window_, &root, &child, &root_x, &root_y, &x, &y, &mask))
        last_mouse_ = {x, y};
    set_capture(m.sender, m.mode, m.mode == MouseCapture::Relative ? last_mouse_ : Point{0, 0});
    XFlush(display_);
    return 0;
}

int WindowX11::give_back_capture(const MouseRelease& m) {
    if (get_capture_handler() != nullptr && get_capture_mode() == MouseCapture::Relative &&
        sys::clock_seconds() - capture_time_ >= WarpDelay)
        XWarpPointer(display_, None, window_, 0, 0, 0, 0, m.restore_pos.x, m.restore_pos.y);
    // The holder gave the mouse up itself: it is not told that it lost it.
    release_capture();
    end_grab();
    return 0;
}

void WindowX11::end_grab() {
    if (grabbed_ && display_ != nullptr) {
        XUngrabPointer(display_, CurrentTime);
        XFlush(display_);
    }
    grabbed_ = false;
    cursor_hidden_ = false;
}

Point WindowX11::relative_motion(Point pos) {
    const Point motion{pos.x - last_mouse_.x, pos.y - last_mouse_.y};
    last_mouse_ = pos;
    const double now = sys::clock_seconds();
    if (now - last_warp_time_ >= WarpInterval && now - capture_time_ >= WarpDelay) {
        const Point anchor = get_capture_anchor();
        last_mouse_ = anchor;
        last_warp_time_ = now;
        XWarpPointer(display_, None, window_, 0, 0, 0, 0, anchor.x, anchor.y);
    }
    return motion;
}

void WindowX11::on_button(const XButtonEvent& event) {
    const int bit = button_bit(event.button);
    // The wheel's buttons (4 up, 5 down; 6 and 7 sideways, unused) are no clicks.
    if (bit == 0) {
        if (event.type == ButtonPress && (event.button == Button4 || event.button == Button5)) {
            MouseWheel wheel({event.x, event.y}, event.button == Button4 ? 1 : -1,
                             modifiers_of(event.state));
            deliver_mouse(wheel);
        }
        return;
    }
    const bool press = event.type == ButtonPress;
    // A click outside the edit field takes the focus from it, which confirms the edit.
    if (press && line_editor_->is_active()) line_editor_->stop(true);
    Point pos{event.x, event.y};
    if (get_capture_handler() != nullptr && get_capture_mode() == MouseCapture::Relative)
        pos = relative_motion(pos);
    // The state is the buttons' before this event; the toolkit wants them after, as Win32
    // reports them.
    const int held = press ? buttons_of(event.state) | bit : buttons_of(event.state) & ~bit;
    int double_click = 0;
    if (press) {
        const bool again = !last_press_was_double_ && event.button == last_press_button_ &&
                           event.time - last_press_time_ <= DoubleClickMs &&
                           std::abs(event.x - last_press_pos_.x) <= DoubleClickDistance &&
                           std::abs(event.y - last_press_pos_.y) <= DoubleClickDistance;
        if (again) double_click = bit;
        last_press_was_double_ = again;
        last_press_button_ = event.button;
        last_press_time_ = event.time;
        last_press_pos_ = {event.x, event.y};
    }
    MouseClick click(pos, held, modifiers_of(event.state), double_click);
    deliver_mouse(click);
}

void WindowX11::on_motion(const XMotionEvent& event) {
    // Only the latest position of a burst matters; relative motion adds up the same.
    XEvent later;
    Point at{event.x, event.y};
    while (XCheckTypedWindowEvent(display_, window_, MotionNotify, &later))
        at = {later.xmotion.x, later.xmotion.y};
    if (get_capture_handler() != nullptr && get_capture_mode() == MouseCapture::Relative)
        at = relative_motion(at);
    MouseMove move(at);
    deliver_mouse(move);
}

void WindowX11::invalidate(const Box& box) {
    if (box.right <= box.left || box.bottom <= box.top) return;
    for (Box& b : invalid_)
        if (box.left >= b.left && box.top >= b.top && box.right <= b.right &&
            box.bottom <= b.bottom)
            return;
    if (invalid_.size() >= MaxInvalidBoxes) {
        Box all = box;
        for (const Box& b : invalid_)
            all = united(all, b);
        invalid_.assign(1, all);
        return;
    }
    invalid_.push_back(box);
}

void WindowX11::paint_invalid() {
    if (invalid_.empty() || !window_alive_) return;
    const Size content = get_content_size();
    bool outside = false;
    for (const Box& b : invalid_) {
        const Box inside = clip_to_content(b);
        if (inside.right > inside.left && inside.bottom > inside.top) redraw(inside);
        outside = outside || b.right > content.width || b.bottom > content.height;
    }
    invalid_.clear();
    if (outside) {
        // Whatever of the window lies outside the content shows plain.
        const Size window = get_window_size();
        if (window.height > content.height)
            XFillRectangle(display_, window_, fill_gc_, 0, content.height,
                           static_cast<unsigned>(std::max(window.width, content.width)),
                           static_cast<unsigned>(window.height - content.height));
        if (window.width > content.width)
            XFillRectangle(display_, window_, fill_gc_, content.width, 0,
                           static_cast<unsigned>(window.width - content.width),
                           static_cast<unsigned>(content.height));
    }
}

void WindowX11::dispatch(XEvent& event) {
    if (event.type == MappingNotify) {
        // The user changed the keyboard layout: typing must follow it.
        XRefreshKeyboardMapping(&event.xmapping);
        return;
    }
    if (menu_->handle_event(event)) return;
    if (line_editor_->handle_event(event)) return;
    if (event.xany.window != window_) return;
    switch (event.type) {
    case Expose:
        invalidate({event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                    event.xexpose.y + event.xexpose.height});
        break;
    case ButtonPress:
    case ButtonRelease: on_button(event.xbutton); break;
    case MotionNotify: on_motion(event.xmotion); break;
    case LeaveNotify:
        // Another grab took the pointer (a host's menu, our own popup): the holder lost it.
        if (event.xcrossing.mode == NotifyGrab && grabbed_) {
            grabbed_ = false;
            cursor_hidden_ = false;
            forget_window();
        }
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window == window_) on_destroyed();
        break;
    default: break;
    }
}

void WindowX11::pump_events() {
    if (display_ == nullptr) return;
    while (display_ != nullptr && XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        dispatch(event);
    }
    // A handler may have closed the window.
    if (display_ == nullptr) return;
    if (window_alive_) timer_list_.deliver_due(*this, sys::clock_seconds());
    if (display_ == nullptr) return;
    paint_invalid();
    XFlush(display_);
    event_thread_.pumped(sys::clock_seconds(), timer_list_.next_due());
}

} // namespace diviva
