/*
 * Runs a one-line text edit in a child window laid over the request's box. start_platform creates,
 * maps and focuses that window; handle_event takes its expose, key and focus-out events; on_key
 * changes text_ and caret_ and redraws; finish hands the outcome to the base class's stop.
 * stop_platform gives the focus back and destroys the window, with finishing_ set so focus changes
 * during teardown do not end the edit again. all_selected_ starts true, so the first typed
 * character replaces the whole text.
 */
#include "gui/x11/text_line_editor_x11.h"

#include "gui/messages.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>

namespace diviva {

namespace {

// Written straight to XSetForeground as pixel values, so these are the colours shown only on a
// true-colour visual with 8 bits per channel.
constexpr unsigned long FieldBackground = 0xffffff;
constexpr unsigned long FieldText = 0x000000;
constexpr unsigned long Selection = 0x3464b4;
constexpr unsigned long SelectedText = 0xffffff;

} // namespace

TextLineEditorX11::~TextLineEditorX11() {
    // Nobody is told any more: the window is going, and its requesters with it.
    if (field_ != 0 && display_ != nullptr) {
        finishing_ = true;
        XDestroyWindow(display_, field_);
        field_ = 0;
    }
    // field_ is already 0 here, so set_window only frees the GC and font and does not destroy the
    // field twice.
    set_window(nullptr, 0);
}

void TextLineEditorX11::set_window(::Display* display, ::Window parent) {
    // Everything made on the old connection is freed before the new one is taken; an open field
    // goes without any finish.
    if (display_ != nullptr) {
        if (field_ != 0) XDestroyWindow(display_, field_);
        field_ = 0;
        font_.release();
        if (gc_ != nullptr) XFreeGC(display_, gc_);
        gc_ = nullptr;
    }
    display_ = display;
    parent_ = parent;
    if (display_ != nullptr) {
        // Made on the parent, this GC also serves the field, a child with the parent's depth.
        gc_ = XCreateGC(display_, parent_, 0, nullptr);
        font_.load(display_, gc_);
    }
}

int TextLineEditorX11::start_platform(TextInputRequest& request) {
    // Only one field at a time: a second start while one is open fails with -1.
    if (display_ == nullptr || gc_ == nullptr || field_ != 0) return -1;
    const Box& box = request.box;
    // At least 8 pixels each way, so XCreateWindow never gets a zero or negative size; a box 3
    // wide gives a field 8 wide.
    width_ = std::max(box.right - box.left, 8);
    height_ = std::max(box.bottom - box.top, 8);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = FieldBackground;
    attributes.border_pixel = 0;
    attributes.event_mask = ExposureMask | KeyPressMask | FocusChangeMask | ButtonPressMask;
    field_ = XCreateWindow(display_, parent_, box.left, box.top, static_cast<unsigned>(width_),
                           static_cast<unsigned>(height_), 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    if (field_ == 0) return -1;
    if (text_.size() > MaxText) text_.resize(MaxText);
    caret_ = text_.size();
    all_selected_ = true;
    finishing_ = false;
    XMapRaised(display_, field_);
    // Typing goes here at once, without a click into the field first; the focus goes back
    // where it was when the edit ends.
    XGetInputFocus(display_, &previous_focus_, &previous_revert_);
    XSetInputFocus(display_, field_, RevertToParent, CurrentTime);
    XFlush(display_);
    return 0;
}

int TextLineEditorX11::stop_platform() {
    if (display_ == nullptr || field_ == 0) return -1;
    // Focus leaves the field while it is torn down; that is not a second finish.
    finishing_ = true;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    if (focus == field_) {
        // The focus is handed back only if it still is ours to give; the previous holder may be
        // gone, which the error trap absorbs.
        XSetInputFocus(display_, previous_focus_ != 0 ? previous_focus_ : PointerRoot,
                       previous_revert_, CurrentTime);
    }
    XDestroyWindow(display_, field_);
    field_ = 0;
    XFlush(display_);
    // Cleared only after the destroy: the FocusOut it causes is read later, when field_ is 0 and
    // handle_event no longer claims it.
    finishing_ = false;
    return 0;
}

void TextLineEditorX11::finish(bool accepted) {
    // Return followed by the FocusOut it causes would otherwise stop the edit twice.
    if (finishing_ || !active_) return;
    stop(accepted);
}

void TextLineEditorX11::insert(const char* bytes, std::size_t count) {
    if (all_selected_) {
        text_.clear();
        caret_ = 0;
        all_selected_ = false;
    }
    // Text stops at MaxText bytes; at 1022 bytes a two-byte key adds only its first byte.
    for (std::size_t i = 0; i < count && text_.size() < MaxText; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // Control characters do not go into a line of text.
        if (c < 0x20 || c == 0x7f) continue;
        text_.insert(caret_++, 1, static_cast<char>(c));
    }
}

void TextLineEditorX11::on_key(XKeyEvent& event) {
    char bytes[32] = {};
    KeySym key = NoSymbol;
    // Special keys are chosen by keysym; anything else types the Latin-1 bytes the lookup
    // produced.
    const int count = XLookupString(&event, bytes, sizeof bytes, &key, nullptr);
    switch (key) {
    case XK_Return:
    case XK_KP_Enter: finish(true); return;
    case XK_Escape: finish(false); return;
    case XK_BackSpace:
        if (all_selected_) {
            text_.clear();
            caret_ = 0;
        } else if (caret_ > 0) {
            text_.erase(--caret_, 1);
        }
        all_selected_ = false;
        break;
    case XK_Delete:
    case XK_KP_Delete:
        if (all_selected_) {
            text_.clear();
            caret_ = 0;
        } else if (caret_ < text_.size()) {
            text_.erase(caret_, 1);
        }
        all_selected_ = false;
        break;
    case XK_Left:
    case XK_KP_Left:
        // With everything selected, Left collapses to the start and Right to the end instead of
        // stepping one character.
        caret_ = all_selected_ ? 0 : (caret_ > 0 ? caret_ - 1 : 0);
        all_selected_ = false;
        break;
    case XK_Right:
    case XK_KP_Right:
        caret_ = all_selected_ ? text_.size() : std::min(caret_ + 1, text_.size());
        all_selected_ = false;
        break;
    case XK_Home:
    case XK_KP_Home:
        caret_ = 0;
        all_selected_ = false;
        break;
    case XK_End:
    case XK_KP_End:
        caret_ = text_.size();
        all_selected_ = false;
        break;
    default:
        if (count > 0) insert(bytes, static_cast<std::size_t>(count));
        break;
    }
    // Return and Escape have already returned, so nothing is drawn after the edit ends.
    draw();
}

void TextLineEditorX11::draw() {
    if (field_ == 0) return;
    XSetForeground(display_, gc_, FieldBackground);
    XFillRectangle(display_, field_, gc_, 0, 0, static_cast<unsigned>(width_),
                   static_cast<unsigned>(height_));
    const int text_width = font_.text_width(text_);
    // Centred like the box's own text; a text wider than the field keeps the caret in view.
    int x = (width_ - text_width) / 2;
    const int caret_x = font_.text_width(text_, caret_);
    // Field 100 wide, caret at 150: x is min(2, -54) = -54 and the caret lands at 96, inside the
    // field; with the caret at 10, x is 2.
    if (text_width > width_ - 4) x = std::min(2, width_ - 4 - caret_x);
    // Centres the font's height in the field, then moves down by the ascent to reach the baseline.
    const int baseline = (height_ - font_.get_height()) / 2 + font_.get_ascent();
    if (all_selected_ && !text_.empty()) {
        XSetForeground(display_, gc_, Selection);
        XFillRectangle(display_, field_, gc_, x, baseline - font_.get_ascent(),
                       static_cast<unsigned>(text_width),
                       static_cast<unsigned>(font_.get_height()));
    }
    XSetForeground(display_, gc_, all_selected_ ? SelectedText : FieldText);
    XDrawString(display_, field_, gc_, x, baseline, text_.data(), static_cast<int>(text_.size()));
    if (!all_selected_) {
        XSetForeground(display_, gc_, FieldText);
        XDrawLine(display_, field_, gc_, x + caret_x, baseline - font_.get_ascent(), x + caret_x,
                  baseline + font_.get_descent() - 1);
    }
}

bool TextLineEditorX11::handle_event(XEvent& event) {
    // Events for other windows return false so the owning window's dispatch handles them.
    if (field_ == 0 || event.xany.window != field_) return false;
    switch (event.type) {
    case Expose:
        // Draws once, on the last Expose of a burst, repainting the whole field.
        if (event.xexpose.count == 0) draw();
        break;
    case KeyPress: on_key(event.xkey); break;
    case FocusOut:
        // The pointer's own focus changes inside the field are no loss of focus.
        if (event.xfocus.mode == NotifyNormal && event.xfocus.detail != NotifyInferior &&
            event.xfocus.detail != NotifyPointer)
            finish(true);
        break;
    default: break;
    }
    return true;
}

} // namespace diviva
