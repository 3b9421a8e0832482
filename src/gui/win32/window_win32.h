#pragma once

#include "gui/window_interface.h"

#include <windows.h>

#include <memory>

namespace diviva {

class MouseCapture;
class MouseRelease;
class MenuWin32;
class RenderingBufferWin32;
class TextLineEditorWin32;

// The toolkit's window as a Win32 child window inside the host's editor frame: mouse and paint
// messages go down the trees, the trees' up-messages become invalidation, capture with a
// hidden and warped cursor, system timers, an edit control and popup menus.
class WindowWin32 : public WindowInterface {
public:
    static constexpr const char* Title = "Veltrax Audio Plug-in";

    // Any thread (no window exists yet); allocates.
    explicit WindowWin32(Size size);
    // GUI thread; closes the window first when it is open.
    ~WindowWin32() override;
    WindowWin32(const WindowWin32&) = delete;
    WindowWin32& operator=(const WindowWin32&) = delete;

    // GUI thread; may allocate. The up-messages of the trees; -1 while closed.
    int handle_message(MessageInterface& message) override;
    // GUI thread; allocates. Creates the child window in `parent` (an HWND); 0 or -1.
    int open_platform(void* parent) override;
    // GUI thread. Stops this window's timers, edit and menu, then destroys the window.
    void close_platform() override;
    // GUI thread; no allocation. Resizes or repaints for a new content or window size.
    void update_size() override;

    // GUI thread; no allocation.
    HWND get_hwnd() const { return hwnd_; }
    bool is_cursor_hidden() const { return cursor_hidden_; }
    TextLineEditorWin32& use_line_editor() { return *line_editor_; }
    MenuWin32& use_menu() { return *menu_; }
    RenderingBufferWin32& use_buffer() { return *buffer_; }

    // Any thread; no allocation. The window class of this copy of the library:
    // "VeltraxAudioPlugin" and the window procedure's address in hexadecimal.
    static const char* get_class_name();
    // GUI thread; no allocation. Windows of this copy of the library open now.
    static int get_open_count();

private:
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT on_message(UINT message, WPARAM wparam, LPARAM lparam);
    void on_mouse(UINT message, WPARAM wparam, LPARAM lparam);
    void on_wheel(WPARAM wparam, LPARAM lparam);
    Point relative_motion(Point pos);
    void on_paint();
    void on_capture_changed();
    void on_destroy();
    int take_capture(const MouseCapture& m);
    int give_back_capture(const MouseRelease& m);
    RECT screen_rect() const;
    void show_cursor_again();

    HWND hwnd_ = nullptr;
    HWND parent_hwnd_ = nullptr;
    Point last_mouse_{0, 0};
    DWORD capture_thread_ = 0;
    bool capture_thread_known_ = false;
    DWORD capture_time_ = 0;
    DWORD last_warp_time_ = 0;
    int wheel_rest_ = 0; // wheel delta short of a whole notch
    bool cursor_hidden_ = false;
    bool counted_ = false;
    RenderingBufferWin32* buffer_;
    std::unique_ptr<TextLineEditorWin32> line_editor_;
    std::unique_ptr<MenuWin32> menu_;
};

} // namespace diviva
