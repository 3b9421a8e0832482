/*
 * Connects the toolkit window to a Win32 child window. open_platform registers the class once for
 * each loaded copy of the library, creates the child inside the host's window and stores this
 * object in the window's user data, which window_proc reads back to send each message to
 * on_message. Mouse, wheel, paint and capture messages become toolkit messages or redraws, while
 * handle_message turns the trees' up-messages into invalidation, mouse capture, system timers, the
 * edit control and menus. A file-wide count of open windows decides when the class may be
 * unregistered, and on_destroy stops everything that hangs off the window, whether the toolkit or
 * the host destroys it first.
 */
#include "gui/win32/window_win32.h"

#include "gui/messages.h"
#include "gui/win32/menu_win32.h"
#include "gui/win32/rendering_buffer_win32.h"
#include "gui/win32/text_line_editor_win32.h"
#include "gui/win32/timer_table_win32.h"
#include "sys/own_module_win32.h"

#include <windows.h>

// mmsystem.h needs the types windows.h declares.
#include <mmsystem.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace diviva {

namespace {

// Process-wide for this copy of the library; every window lives on the one GUI thread.
bool class_registered = false;
// Counts windows that got through open_platform and have not yet been through on_destroy; each
// window's counted_ flag keeps it from being subtracted twice.
int open_count = 0;

constexpr DWORD WarpInterval = 100; // ms between two warps back to the anchor
constexpr DWORD WarpDelay = 250;    // ms of a capture before the cursor is held or put back

// Mouse messages pack client coordinates as two signed 16-bit halves, so each word is cast to
// int16 to keep positions left of or above the window negative: a low word of 0xFFFF becomes x =
// -1, not 65535.
Point message_point(LPARAM lparam) {
    return {static_cast<std::int16_t>(LOWORD(lparam)), static_cast<std::int16_t>(HIWORD(lparam))};
}

// Maps the MK_ bits of a mouse message's wparam onto the toolkit's Left, Right and Middle flags;
// any other button is dropped.
int buttons_of(WPARAM keys) {
    return ((keys & MK_LBUTTON) ? MouseClick::Left : 0) |
           ((keys & MK_RBUTTON) ? MouseClick::Right : 0) |
           ((keys & MK_MBUTTON) ? MouseClick::Middle : 0);
}

// Only Control and Shift carry over to the toolkit's modifier flags.
int modifiers_of(WPARAM keys) {
    return ((keys & MK_CONTROL) ? MouseClick::Control : 0) |
           ((keys & MK_SHIFT) ? MouseClick::Shift : 0);
}

} // namespace

// buffer_ is a typed pointer to the buffer the base class owns, so it lives exactly as long as the
// base; the cast holds because this constructor itself hands in a RenderingBufferWin32.
WindowWin32::WindowWin32(Size size)
    : WindowInterface(size, std::make_unique<RenderingBufferWin32>()),
      buffer_(static_cast<RenderingBufferWin32*>(&use_rendering_buffer())),
      line_editor_(std::make_unique<TextLineEditorWin32>(*this)),
      menu_(std::make_unique<MenuWin32>(*this)) {}

WindowWin32::~WindowWin32() {
    // Closing first lets on_destroy take this window off open_count, so the class is unregistered
    // only when the last window of this copy goes; if UnregisterClassA fails the flag stays set
    // and a later destructor tries again.
    if (hwnd_ != nullptr) close_platform();
    if (class_registered && open_count == 0) {
        if (UnregisterClassA(get_class_name(), sys::own_module()) != 0) class_registered = false;
    }
    menu_.reset();
    line_editor_.reset();
}

const char* WindowWin32::get_class_name() {
    // Two copies of the library loaded into one process have their procedures at different
    // addresses, so their classes never meet.
    static const std::string name = [] {
        // 64 characters hold the prefix and up to 16 hex digits of a 64-bit address with room to
        // spare; the name is built on first use and kept for the rest of the process.
        char text[64];
        std::snprintf(text, sizeof text, "VeltraxAudioPlugin%08llX",
                      static_cast<unsigned long long>(
                          reinterpret_cast<std::uintptr_t>(&WindowWin32::window_proc)));
        return std::string(text);
    }();
    return name.c_str();
}

int WindowWin32::get_open_count() {
    return open_count;
}

// Returns 0 and does nothing when already open. The child sits at the parent's origin, sized to
// the content when the size is fixed and to the window otherwise. The user-data pointer is set
// last, so every message sent during creation goes to DefWindowProcA through window_proc.
int WindowWin32::open_platform(void* parent) {
    if (hwnd_ != nullptr) return 0;
    HINSTANCE module = sys::own_module();
    if (!class_registered) {
        WNDCLASSA window_class{};
        window_class.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS; // 11
        window_class.lpfnWndProc = &WindowWin32::window_proc;
        window_class.hInstance = module;
        window_class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        window_class.lpszClassName = get_class_name();
        if (RegisterClassA(&window_class) == 0) return -1;
        class_registered = true;
    }
    const Size size = is_fixed_size() ? get_content_size() : get_window_size();
    parent_hwnd_ = static_cast<HWND>(parent);
    HWND hwnd = CreateWindowExA(0, get_class_name(), Title, WS_CHILD | WS_VISIBLE, 0, 0, size.width,
                                size.height, parent_hwnd_, nullptr, module, nullptr);
    if (hwnd == nullptr) return -1;
    hwnd_ = hwnd;
    // Counted as soon as the window exists, so both the failure path below and on_destroy know
    // whether to undo it.
    ++open_count;
    counted_ = true;
    if (!buffer_->set_window(hwnd_)) {
        // Nothing could be painted: no window rather than one that shows garbage.
        DestroyWindow(hwnd);
        // The WM_DESTROY from that DestroyWindow went to DefWindowProcA, because the user data was
        // not set yet, so the handle and the count are undone here by hand.
        hwnd_ = nullptr;
        --open_count;
        counted_ = false;
        return -1;
    }
    line_editor_->set_window(hwnd_);
    menu_->set_window(hwnd_);
    // From here window_proc recognises the window; it needs both this pointer and hwnd_ equal to
    // the message's handle.
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return 0;
}

void WindowWin32::close_platform() {
    if (hwnd_ == nullptr) return;
    // What hangs off the window goes first: the edit field is a pop-up that would otherwise
    // outlive it, the menu's owner window is its child, and no tick may come after.
    if (line_editor_->is_active()) line_editor_->stop(false);
    menu_->close();
    TimerTableWin32::stop_all(*this);
    DestroyWindow(hwnd_);
    // WM_DESTROY has forgotten the window; a window destroyed before it ever saw our user data
    // is forgotten here.
    if (hwnd_ != nullptr) on_destroy();
}

// With a fixed size the child window follows the content size. Otherwise the window keeps its size
// and all of it is repainted, so on_paint refills the area outside the content.
void WindowWin32::update_size() {
    if (hwnd_ == nullptr) return;
    if (is_fixed_size()) {
        const Size size = get_content_size();
        MoveWindow(hwnd_, 0, 0, size.width, size.height, TRUE);
    } else {
        const Size size = get_window_size();
        const RECT all{0, 0, size.width, size.height};
        InvalidateRect(hwnd_, &all, FALSE);
    }
}

// Only messages travelling up the trees are handled; anything else, or any message while closed,
// gets -1. Each kind is tried in turn with dynamic_cast, and the first match decides the result.
int WindowWin32::handle_message(MessageInterface& message) {
    if (hwnd_ == nullptr || dynamic_cast<MessageUp*>(&message) == nullptr) return -1;
    if (auto* m = dynamic_cast<Invalidate*>(&message)) {
        const Size content = get_content_size();
        // Clipped to the content: {-5, 10, 900, 40} over 800x600 content becomes {0, 10, 800, 40}.
        // A box wholly outside comes out empty and nothing is invalidated, yet the result is still
        // 0.
        const RECT r{std::max(m->box.left, 0), std::max(m->box.top, 0),
                     std::min(m->box.right, content.width),
                     std::min(m->box.bottom, content.height)};
        if (r.right > r.left && r.bottom > r.top) InvalidateRect(hwnd_, &r, FALSE);
        return 0;
    }
    if (auto* m = dynamic_cast<MouseCapture*>(&message)) return take_capture(*m);
    if (auto* m = dynamic_cast<MouseRelease*>(&message)) return give_back_capture(*m);
    if (auto* m = dynamic_cast<SetTimer*>(&message)) {
        // The period is in seconds and the system takes whole milliseconds: 0.0167 s rounds to 17
        // ms, and a negative period is clamped to 0.
        const long ms = std::lround(static_cast<double>(m->period) * 1000.0);
        if (!TimerTableWin32::start(*this, m->id, static_cast<unsigned>(std::max(ms, 0L))))
            return -1;
        // The handler is recorded only after the system timer started, so a refused timer leaves
        // an entry in neither table.
        add_timer(m->id, m->sender);
        return 0;
    }
    if (auto* m = dynamic_cast<ClearTimer*>(&message)) {
        // Both tables are cleared on their own; the result is 0 when either knew the id and -1
        // only when neither did.
        const bool stopped = TimerTableWin32::stop(*this, m->id);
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

RECT WindowWin32::screen_rect() const {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    return r;
}

// ShowCursor moves a system display counter by one per call, so the flag makes sure only one
// hiding is ever undone.
void WindowWin32::show_cursor_again() {
    if (!cursor_hidden_) return;
    cursor_hidden_ = false;
    ShowCursor(TRUE);
}

// Fails with -1 when the system did not give this window the capture. The thread is recorded
// because only it may release the capture later. In the hidden-cursor and relative modes the
// cursor is hidden once and both clocks start, which holds back the first warp by WarpDelay. In
// relative mode the cursor's current client position is both last_mouse_ and the anchor that
// relative_motion warps back to; other modes get the anchor {0, 0}.
int WindowWin32::take_capture(const MouseCapture& m) {
    SetCapture(hwnd_);
    if (GetCapture() != hwnd_) return -1;
    capture_thread_ = GetCurrentThreadId();
    capture_thread_known_ = true;
    if (m.mode == MouseCapture::HiddenCursor || m.mode == MouseCapture::Relative) {
        if (!cursor_hidden_) {
            ShowCursor(FALSE);
            cursor_hidden_ = true;
        }
        capture_time_ = last_warp_time_ = timeGetTime();
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    const RECT r = screen_rect();
    // The window rectangle stands in for the client origin, since the child has no frame styles
    // and the two origins coincide.
    last_mouse_ = {static_cast<std::int32_t>(cursor.x - r.left),
                   static_cast<std::int32_t>(cursor.y - r.top)};
    set_capture(m.sender, m.mode, m.mode == MouseCapture::Relative ? last_mouse_ : Point{0, 0});
    return 0;
}

int WindowWin32::give_back_capture(const MouseRelease& m) {
    // The system's capture belongs to the thread that took it; from anywhere else the release
    // would do nothing but corrupt the record.
    if (!capture_thread_known_ || GetCurrentThreadId() != capture_thread_) return -1;
    // In relative mode the cursor may have been warped to the anchor, so it is put at the holder's
    // restore position; within WarpDelay of the capture it was never moved and is left where it
    // is.
    if (get_capture_handler() != nullptr && get_capture_mode() == MouseCapture::Relative &&
        timeGetTime() - capture_time_ >= WarpDelay) {
        const RECT r = screen_rect();
        SetCursorPos(r.left + m.restore_pos.x, r.top + m.restore_pos.y);
    }
    // The holder gave the mouse up itself: it is not told that it lost it.
    release_capture();
    // ReleaseCapture sends WM_CAPTURECHANGED: on_capture_changed shows the cursor again, and
    // because release_capture already cleared the holder, lose_capture tells no one.
    const BOOL released = ReleaseCapture();
    return released && GetCapture() != hwnd_ ? 0 : -1;
}

// Turns an absolute client position into motion since the last message. At most once per
// WarpInterval, and not within WarpDelay of the capture, the cursor is put back on the anchor and
// last_mouse_ reset to it, so a move reported at the anchor afterwards counts as no motion.
// Example: anchor {100, 100} and a move to {130, 95} give {30, -5}; after a warp, a move to {102,
// 100} gives {2, 0}.
Point WindowWin32::relative_motion(Point pos) {
    const Point motion{pos.x - last_mouse_.x, pos.y - last_mouse_.y};
    last_mouse_ = pos;
    const DWORD now = timeGetTime();
    if (now - last_warp_time_ >= WarpInterval && now - capture_time_ >= WarpDelay) {
        const Point anchor = get_capture_anchor();
        last_mouse_ = anchor;
        last_warp_time_ = now;
        const RECT r = screen_rect();
        SetCursorPos(r.left + anchor.x, r.top + anchor.y);
    }
    return motion;
}

// In relative mode every mouse message, clicks included, carries motion in place of a position.
void WindowWin32::on_mouse(UINT message, WPARAM wparam, LPARAM lparam) {
    Point pos = message_point(lparam);
    if (get_capture_handler() != nullptr && get_capture_mode() == MouseCapture::Relative)
        pos = relative_motion(pos);
    if (message == WM_MOUSEMOVE) {
        MouseMove move(pos);
        deliver_mouse(move);
        return;
    }
    int double_click = 0;
    if (message == WM_LBUTTONDBLCLK) double_click = MouseClick::Left;
    if (message == WM_RBUTTONDBLCLK) double_click = MouseClick::Right;
    if (message == WM_MBUTTONDBLCLK) double_click = MouseClick::Middle;
    // A double-click sets its button's flag, while the held buttons still come from wparam.
    MouseClick click(pos, buttons_of(wparam), modifiers_of(wparam), double_click);
    deliver_mouse(click);
}

void WindowWin32::on_wheel(WPARAM wparam, LPARAM lparam) {
    // Fine-grained wheels send parts of a notch: they add up to whole ones.
    wheel_rest_ += GET_WHEEL_DELTA_WPARAM(wparam);
    // Three partial deltas of 40 make 120: one notch, with 0 carried. A delta of -150 gives -1
    // notch and carries -30, because integer division truncates toward zero.
    const int notches = wheel_rest_ / WHEEL_DELTA;
    wheel_rest_ -= notches * WHEEL_DELTA;
    if (notches == 0) return;
    // Unlike other mouse messages, wheel messages carry screen coordinates, and their key state
    // lives in the low word of wparam.
    const Point on_screen = message_point(lparam);
    POINT p{on_screen.x, on_screen.y};
    ScreenToClient(hwnd_, &p);
    MouseWheel wheel({static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y)}, notches,
                     modifiers_of(GET_KEYSTATE_WPARAM(wparam)));
    deliver_mouse(wheel);
}

void WindowWin32::on_paint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd_, &paint);
    if (dc == nullptr) return;
    const Box asked{static_cast<std::int32_t>(paint.rcPaint.left),
                    static_cast<std::int32_t>(paint.rcPaint.top),
                    static_cast<std::int32_t>(paint.rcPaint.right),
                    static_cast<std::int32_t>(paint.rcPaint.bottom)};
    // The buffer holds the paint DC only while the clipped invalid part is redrawn.
    buffer_->set_paint_dc(dc);
    redraw(clip_to_content(asked));
    buffer_->set_paint_dc(nullptr);
    // Whatever of the window lies outside the content shows plain.
    const Size content = get_content_size(), window = get_window_size();
    HBRUSH face = GetSysColorBrush(COLOR_3DFACE);
    // The band below spans the full width, and the band to the right is only as tall as the
    // content, so the corner is not filled twice: content 800x600 in a 1000x700 window gives {0,
    // 600, 1000, 700} and {800, 0, 1000, 600}.
    const RECT below{0, content.height, window.width, window.height};
    const RECT right{content.width, 0, window.width, content.height};
    if (below.right > below.left && below.bottom > below.top) FillRect(dc, &below, face);
    if (right.right > right.left && right.bottom > right.top) FillRect(dc, &right, face);
    EndPaint(hwnd_, &paint);
}

// Runs both when the system takes the capture away and when this window gives it back; the cursor
// reappears in either case.
void WindowWin32::on_capture_changed() {
    show_cursor_again();
    lose_capture();
}

// Ends any capture without telling its holder and detaches editor and menu from the handle.
// Clearing hwnd_ makes close_platform's later check skip a second run, and counted_ keeps
// open_count from dropping twice.
void WindowWin32::on_destroy() {
    // The host may destroy its frame, and this window with it, before closing the editor:
    // nothing that hangs off the window may stay behind.
    if (line_editor_->is_active()) line_editor_->stop(false);
    menu_->close();
    TimerTableWin32::stop_all(*this);
    show_cursor_again();
    release_capture();
    line_editor_->set_window(nullptr);
    menu_->set_window(nullptr);
    hwnd_ = nullptr;
    if (counted_) {
        --open_count;
        counted_ = false;
    }
}

// Messages for a window that open_platform has not yet bound, or that WM_DESTROY has unbound, take
// the default path, as does a user-data pointer whose object no longer holds this handle.
LRESULT CALLBACK WindowWin32::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<WindowWin32*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self == nullptr || self->hwnd_ != hwnd)
        return DefWindowProcA(hwnd, message, wparam, lparam);
    return self->on_message(message, wparam, lparam);
}

LRESULT WindowWin32::on_message(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: on_mouse(message, wparam, lparam); return 0;
    case WM_MOUSEWHEEL: on_wheel(wparam, lparam); return 0;
    case WM_CAPTURECHANGED: on_capture_changed(); return 0;
    case WM_PAINT: on_paint(); return 0;
    case WM_DESTROY: {
        // The handle is saved because on_destroy clears hwnd_. The user data is cleared after it,
        // so later messages for this handle, such as WM_NCDESTROY, go to DefWindowProcA.
        HWND hwnd = hwnd_;
        on_destroy();
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        return 0;
    }
    // hwnd_ is the message's own handle here, as window_proc checked.
    default: return DefWindowProcA(hwnd_, message, wparam, lparam);
    }
}

} // namespace diviva
