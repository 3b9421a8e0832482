#pragma once

#include "gui/text_line_editor_interface.h"
#include "gui/x11/core_font_x11.h"

#include <X11/Xlib.h>

#include <cstddef>

namespace diviva {

// The line editor as a text field the toolkit draws itself in a child window over the text
// box: the whole text selected at the start, a caret, Latin-1 typing through the X keyboard
// mapping, Backspace, Delete, the arrows, Home and End; Return confirms, Escape cancels and a
// loss of focus confirms. The field takes the keyboard focus only while it is open and gives it
// back to whoever had it.
class TextLineEditorX11 : public TextLineEditorInterface {
public:
    static constexpr std::size_t MaxText = 1023;

    explicit TextLineEditorX11(WindowInterface& window) : TextLineEditorInterface(window) {}
    // Editor thread; takes the field down without telling anybody.
    ~TextLineEditorX11() override;

    // Editor thread; allocates a graphics context and font. The window the field opens in and
    // its connection; a null display detaches (an open edit must be stopped first).
    void set_window(::Display* display, ::Window parent);
    // Editor thread; may allocate (typing, the requester's work on the end of the edit). True
    // when the event was the field's.
    bool handle_event(XEvent& event);

    // Editor thread; no allocation.
    ::Window get_field_window() const { return field_; }
    std::size_t get_caret() const { return caret_; }
    bool is_all_selected() const { return all_selected_; }

protected:
    int start_platform(TextInputRequest& request) override;
    int stop_platform() override;

private:
    void draw();
    void on_key(XKeyEvent& event);
    void insert(const char* bytes, std::size_t count);
    void finish(bool accepted);

    ::Display* display_ = nullptr;
    ::Window parent_ = 0;
    ::Window field_ = 0;
    ::Window previous_focus_ = 0;
    int previous_revert_ = RevertToParent;
    ::GC gc_ = nullptr;
    CoreFontX11 font_;
    int width_ = 0, height_ = 0;
    std::size_t caret_ = 0;
    bool all_selected_ = false;
    bool finishing_ = false;
};

} // namespace diviva
