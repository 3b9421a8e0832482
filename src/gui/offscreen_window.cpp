/*
 * Implements a window whose pixels live in a PixelImage and whose platform side is a handful of
 * fields. Opening sizes the image and lets messages through. Messages coming up from controls are
 * recorded rather than passed to a system: invalidated boxes go into a pending list, timer periods
 * into a map and the requested menu into a pointer, while capture and text input go to the base
 * class. paint() redraws the pending boxes, and click, wheel, move and tick inject input through
 * the base class's delivery.
 */
#include "gui/offscreen_window.h"

#include "gui/messages.h"

#include <cmath>

namespace diviva {

OffscreenWindow::OffscreenWindow(Size size)
    : WindowInterface(size, std::make_unique<MemoryRenderingBuffer>(image_)) {}

int OffscreenWindow::open_platform(void*) {
    image_.resize(get_window_size());
    open_ = true;
    return 0;
}

void OffscreenWindow::close_platform() {
    open_ = false;
    pending_.clear();
}

void OffscreenWindow::update_size() {
    // A fixed-size window first takes its content's size. A closed window keeps its image
    // unchanged until open_platform sizes it.
    if (is_fixed_size()) set_window_size(get_content_size());
    if (open_) image_.resize(get_window_size());
}

void OffscreenWindow::paint() {
    // The list is taken before redrawing, so boxes invalidated during the redraws wait for the
    // next paint instead of growing this loop. The clear leaves the moved-from vector surely
    // empty.
    const std::vector<Box> boxes = std::move(pending_);
    pending_.clear();
    for (const Box& b : boxes)
        redraw(b);
}

int OffscreenWindow::handle_message(MessageInterface& message) {
    // A closed window refuses every message, so nothing collects between close and the next open.
    if (!open_) return -1;
    if (auto* m = dynamic_cast<Invalidate*>(&message)) {
        const Box clipped = clip_to_content(m->box);
        if (!clipped.is_empty()) pending_.push_back(clipped);
        return 0;
    }
    if (auto* m = dynamic_cast<SetTimer*>(&message)) {
        add_timer(m->id, m->sender);
        // Seconds become whole milliseconds, rounded: 0.0166 gives 17.
        periods_[m->id] = static_cast<int>(std::lround(m->period * 1000.0f));
        return 0;
    }
    if (auto* m = dynamic_cast<ClearTimer*>(&message)) {
        periods_.erase(m->id);
        return remove_timer(m->id);
    }
    if (auto* m = dynamic_cast<MouseCapture*>(&message)) {
        set_capture(m->sender, m->mode, {0, 0});
        return 0;
    }
    if (auto* m = dynamic_cast<MouseRelease*>(&message)) {
        // A release from a handler that does not hold the capture is accepted but changes nothing.
        if (get_capture_handler() == m->sender) release_capture();
        return 0;
    }
    if (auto* m = dynamic_cast<TextInputRequest*>(&message)) {
        begin_text_input(m->sender, m->text);
        return 0;
    }
    if (auto* m = dynamic_cast<TextInputStop*>(&message)) {
        finish_text_input(m->commit);
        return 0;
    }
    if (auto* m = dynamic_cast<MenuRequest*>(&message)) {
        menu_ = m->menu;
        return 0;
    }
    if (dynamic_cast<MenuStop*>(&message) != nullptr) {
        menu_ = nullptr;
        return 0;
    }
    return -1;
}

int OffscreenWindow::click(Point p, int buttons, int modifiers) {
    MouseClick m(p, buttons, modifiers);
    return deliver_mouse(m);
}

int OffscreenWindow::wheel(Point p, int notches, int modifiers) {
    MouseWheel m(p, notches, modifiers);
    return deliver_mouse(m);
}

int OffscreenWindow::move(Point p) {
    // Relative capture reports the motion away from the anchor, where the cursor is held.
    if (get_capture_handler() != nullptr && get_capture_mode() == MouseCapture::Relative) {
        // With the anchor at (100, 100), a move to (103, 98) is delivered as (3, -2).
        const Point a = get_capture_anchor();
        MouseMove m({p.x - a.x, p.y - a.y});
        return deliver_mouse(m);
    }
    MouseMove m(p);
    return deliver_mouse(m);
}

} // namespace diviva
