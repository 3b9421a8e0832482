#include "gui/win32/text_line_editor_win32.h"

#include "gui/messages.h"
#include "sys/own_module_win32.h"

namespace diviva {

TextLineEditorWin32::~TextLineEditorWin32() {
    // Nobody is told any more: the window is going, and its requesters with it.
    if (edit_hwnd_ != nullptr) {
        finishing_ = true;
        DestroyWindow(edit_hwnd_);
    }
    destroy_font();
}

int TextLineEditorWin32::start_platform(TextInputRequest& request) {
    if (parent_hwnd_ == nullptr || edit_hwnd_ != nullptr) return -1;
    RECT frame{};
    GetWindowRect(parent_hwnd_, &frame);
    const Box& box = request.box;
    const int width = box.right - box.left, height = box.bottom - box.top;
    constexpr DWORD Style = WS_POPUP | ES_AUTOHSCROLL | ES_CENTER; // 80000081
    edit_hwnd_ = CreateWindowExA(0, "EDIT", "", Style, frame.left + box.left, frame.top + box.top,
                                 width, height, parent_hwnd_, nullptr, sys::own_module(), nullptr);
    if (edit_hwnd_ == nullptr) return -1;
    LOGFONTA description{};
    description.lfHeight = -height; // the character height, not the cell's
    description.lfCharSet = DEFAULT_CHARSET;
    font_ = CreateFontIndirectA(&description);
    if (font_ == nullptr) {
        DestroyWindow(edit_hwnd_);
        edit_hwnd_ = nullptr;
        return -1;
    }
    SetWindowLongPtrA(edit_hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    original_proc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        edit_hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TextLineEditorWin32::edit_proc)));
    if (original_proc_ == nullptr) {
        DestroyWindow(edit_hwnd_);
        edit_hwnd_ = nullptr;
        destroy_font();
        return -1;
    }
    finishing_ = false;
    SendMessageA(edit_hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SetWindowTextA(edit_hwnd_, text_.c_str());
    SendMessageA(edit_hwnd_, EM_SETSEL, 0, -1);
    ShowWindow(edit_hwnd_, SW_SHOW);
    // Typing goes here at once, without a click into the field first.
    SetFocus(edit_hwnd_);
    return 0;
}

int TextLineEditorWin32::stop_platform() {
    if (edit_hwnd_ == nullptr) return -1;
    // Focus leaves the field while it is torn down; that is not a second finish.
    finishing_ = true;
    SendMessageA(edit_hwnd_, WM_CLOSE, 0, 0);
    if (edit_hwnd_ != nullptr) {
        // Refused to close: take it down anyway, the edit is over.
        DestroyWindow(edit_hwnd_);
        edit_hwnd_ = nullptr;
    }
    finishing_ = false;
    return 0;
}

void TextLineEditorWin32::finish(bool accepted) {
    if (finishing_ || !active_) return;
    stop(accepted);
}

void TextLineEditorWin32::destroy_font() {
    if (font_ != nullptr) DeleteObject(font_);
    font_ = nullptr;
}

LRESULT CALLBACK TextLineEditorWin32::edit_proc(HWND hwnd, UINT message, WPARAM wparam,
                                                LPARAM lparam) {
    auto* self = reinterpret_cast<TextLineEditorWin32*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    return self->on_message(hwnd, message, wparam, lparam);
}

LRESULT TextLineEditorWin32::on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CHAR:
        if (wparam == VK_RETURN || wparam == VK_ESCAPE) {
            finish(wparam == VK_RETURN);
            return 0;
        }
        break;
    case WM_KILLFOCUS: finish(true); return 0;
    case WM_DESTROY: {
        char buffer[MaxText + 1] = {};
        GetWindowTextA(hwnd, buffer, sizeof buffer);
        text_ = buffer;
        const WNDPROC original = original_proc_;
        const LRESULT result = CallWindowProcA(original, hwnd, message, wparam, lparam);
        // Back to the control's own procedure for the rest of its teardown; this object may
        // be gone before the last message arrives.
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        edit_hwnd_ = nullptr;
        destroy_font();
        finishing_ = false;
        return result;
    }
    default: break;
    }
    return CallWindowProcA(original_proc_, hwnd, message, wparam, lparam);
}

} // namespace diviva
