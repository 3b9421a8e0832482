#pragma once

#include "gui/window_interface.h"
#include "gui/x11/event_thread_x11.h"
#include "gui/x11/timer_list_x11.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace diviva {

class MouseCapture;
class MouseRelease;
class MenuX11;
class RenderingBufferX11;
class TextLineEditorX11;

// The toolkit's window as an X11 child of the host's window: mouse and expose events go down
// the trees, the trees' up-messages become repaints, a pointer grab with a hidden and warped
// cursor, timers, a drawn line editor and drawn popup menus.
//
// Threads: the window has an X connection of its own (hosts hand over only a window id). All
// toolkit work and every call on that connection happen on the host's editor thread: in
// effEditOpen, effEditClose and effEditIdle, whose pump_events reads the queued events, ticks
// the due timers and paints what became invalid. A small waiting thread (EventThreadX11) wakes
// the host when input or a timer waits and its idle is late; it touches nothing here.
class WindowX11 : public WindowInterface {
public:
    // Win32 double-click thresholds: the system defaults there.
    static constexpr unsigned DoubleClickMs = 500;
    static constexpr int DoubleClickDistance = 2; // pixels either way
    static constexpr double WarpInterval = 0.1;   // seconds between two warps to the anchor
    static constexpr double WarpDelay = 0.25;     // seconds of a capture before warping

    // Any thread (no window exists yet); allocates.
    explicit WindowX11(Size size);
    // Editor thread; closes the window first when it is open.
    ~WindowX11() override;
    WindowX11(const WindowX11&) = delete;
    WindowX11& operator=(const WindowX11&) = delete;

    // Editor thread; may allocate. The up-messages of the trees; -1 while closed.
    int handle_message(MessageInterface& message) override;
    // Editor thread; allocates, opens an X connection and starts the waiting thread. `parent`
    // carries the host's X window id. 0, or -1 with nothing left open.
    int open_platform(void* parent) override;
    // Editor thread; blocks while the waiting thread ends. Stops this window's timers, edit
    // and menu, destroys the window and closes the connection.
    void close_platform() override;
    // Editor thread; no allocation. Resizes or repaints for a new content or window size.
    void update_size() override;
    // Editor thread (effEditIdle); may allocate (the handlers' work). Handles every queued
    // event, ticks the due timers, paints what is invalid and flushes.
    void pump_events() override;

    // Editor thread; no allocation.
    ::Display* get_display() const { return display_; }
    ::Window get_x_window() const { return window_; }
    ::Window get_parent_window() const { return parent_; }
    bool is_cursor_hidden() const { return cursor_hidden_; }
    TextLineEditorX11& use_line_editor() { return *line_editor_; }
    MenuX11& use_menu() { return *menu_; }
    RenderingBufferX11& use_buffer() { return *buffer_; }
    const TimerListX11& get_timer_list() const { return timer_list_; }
    const EventThreadX11& get_event_thread() const { return event_thread_; }
    // Editor thread; takes a lock. X errors on this window's connection since it opened.
    int get_x_error_count() const;

    // Editor thread; no allocation. Windows of this copy of the library open now.
    static int get_open_count();

private:
    void dispatch(XEvent& event);
    void on_button(const XButtonEvent& event);
    void on_motion(const XMotionEvent& event);
    void on_destroyed();
    Point relative_motion(Point pos);
    int take_capture(const MouseCapture& m);
    int give_back_capture(const MouseRelease& m);
    void end_grab();
    void invalidate(const Box& box);
    void paint_invalid();
    void forget_window();

    ::Display* display_ = nullptr;
    ::Window window_ = 0;
    ::Window parent_ = 0;
    ::Cursor blank_cursor_ = 0;
    ::GC fill_gc_ = nullptr;
    bool window_alive_ = false;
    bool counted_ = false;
    bool grabbed_ = false;
    bool cursor_hidden_ = false;
    Point last_mouse_{0, 0};
    double capture_time_ = 0.0;
    double last_warp_time_ = 0.0;
    // The last press, for double clicks.
    unsigned last_press_button_ = 0;
    ::Time last_press_time_ = 0;
    Point last_press_pos_{0, 0};
    bool last_press_was_double_ = false;
    std::vector<Box> invalid_;
    TimerListX11 timer_list_;
    EventThreadX11 event_thread_;
    RenderingBufferX11* buffer_;
    std::unique_ptr<TextLineEditorX11> line_editor_;
    std::unique_ptr<MenuX11> menu_;
};

} // namespace diviva
