#pragma once

#include "gui/text_line_editor_interface.h"

#include <windows.h>

namespace diviva {

// The line editor as a system EDIT control laid over the text box: its font as tall as the
// box, Return confirming, Escape cancelling and a click elsewhere (focus lost) confirming.
class TextLineEditorWin32 : public TextLineEditorInterface {
public:
    static constexpr int MaxText = 1023;

    explicit TextLineEditorWin32(WindowInterface& window) : TextLineEditorInterface(window) {}
    ~TextLineEditorWin32() override;

    // GUI thread; no allocation. The window the edit field belongs to (null when closed).
    void set_window(HWND hwnd) { parent_hwnd_ = hwnd; }
    // GUI thread; no allocation. The open edit control, or null.
    HWND get_edit_hwnd() const { return edit_hwnd_; }

protected:
    int start_platform(TextInputRequest& request) override;
    int stop_platform() override;

private:
    static LRESULT CALLBACK edit_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    // Ends the edit once, however many of Return, Escape and focus loss arrive.
    void finish(bool accepted);
    void destroy_font();

    HWND edit_hwnd_ = nullptr;
    HWND parent_hwnd_ = nullptr;
    WNDPROC original_proc_ = nullptr;
    HFONT font_ = nullptr;
    bool finishing_ = false;
};

} // namespace diviva
