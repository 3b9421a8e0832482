/*
 * Holds a list of controls it does not own, keeps them positioned relative to the group and routes
 * downward messages to them. A point goes to the first control containing it, and a region goes to
 * every control whose window box overlaps it. changed_ is cleared before walking the list, and set
 * by add and remove, so a walk stops when a control's handler alters the list during the walk.
 */
#include "gui/ctrl_group_item.h"

#include "gui/control_interface.h"
#include "gui/messages.h"

#include <algorithm>

namespace diviva {

int CtrlGroupItem::add_control(ControlInterface* control) {
    controls_.push_back(control);
    control->set_parent(this);
    changed_ = true;
    // A new control takes the group's current visibility.
    ShowObject show(visible_);
    control->handle_message(show);
    return get_control_count();
}

int CtrlGroupItem::remove_control(ControlInterface* control) {
    const auto it = std::find(controls_.begin(), controls_.end(), control);
    if (it == controls_.end()) return -1;
    // The control is hidden while its parent is still set, so anything the hide sends up still has
    // a route.
    ShowObject hide(false);
    control->handle_message(hide);
    control->set_parent(nullptr);
    controls_.erase(it);
    changed_ = true;
    return 0;
}

void CtrlGroupItem::refresh_all() {
    if (!visible_) return;
    changed_ = false;
    for (ControlInterface* c : controls_) {
        // Stops once a refresh has added or removed a control, since the list may have moved under
        // the loop.
        if (changed_) break;
        c->refresh();
    }
}

void CtrlGroupItem::set_position(Point p) {
    position_ = p;
    for (ControlInterface* c : controls_)
        c->update_position();
}

int CtrlGroupItem::handle_down(MessageInterface& message) {
    auto* down = dynamic_cast<MessageDown*>(&message);
    if (down == nullptr || controls_.empty()) return 0;
    const Box& box = down->box;
    if (down->is_point()) {
        const Point p{box.left, box.top};
        for (ControlInterface* c : controls_)
            if (c->contains(p)) return c->handle_message(message);
        return 0;
    }
    changed_ = false;
    int result = 0;
    // Visibility reaches every control, placed or not.
    const bool everyone = dynamic_cast<ShowObject*>(&message) != nullptr;
    for (ControlInterface* c : controls_) {
        if (changed_) break;
        if (everyone) {
            result = c->handle_message(message);
            continue;
        }
        const Point at = c->get_position();
        const Box& b = c->get_bbox();
        if (at.x == Unset || b.left == Unset) continue;
        // Summed in 64 bits so that large positions plus box edges cannot overflow; at (10, 10)
        // with box (0, 0, 20, 20) gives 10..30, which overlaps a region whose left edge is 25.
        const std::int64_t left = std::int64_t{at.x} + b.left, right = std::int64_t{at.x} + b.right,
                           top = std::int64_t{at.y} + b.top, bottom = std::int64_t{at.y} + b.bottom;
        if (right > box.left && left < box.right && bottom > box.top && top < box.bottom)
            result = c->handle_message(message);
    }
    // The answer is that of the last control handled, or 0 when none was.
    return result;
}

} // namespace diviva
