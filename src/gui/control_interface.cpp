/*
 * Implements what every control shares: it sorts incoming messages by their type into virtual
 * slots around listener hooks, and sends up-messages on to its parent. Value changes pass through
 * the listeners in order, each one's filter feeding the next, and the program's changes refresh
 * the control. notifying_, held by a scope object while listeners run, makes any change to the
 * listener list throw so that running loops are not broken. Position follows a CtrlGroupItem
 * parent plus the relative offset, and overlays and layers pick which pictures the kinds draw.
 */
#include "gui/control_interface.h"

#include "gui/ctrl_group_item.h"
#include "gui/event_listener_interface.h"
#include "gui/messages.h"
#include "sys/clock.h"

#include <stdexcept>

namespace diviva {

namespace {

// Restores the flag however the listener calls end.
class NotifyingScope {
public:
    // Saves the old flag and sets it, so nested scopes restore the outer value rather than
    // clearing it.
    explicit NotifyingScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    // Restores the flag on every exit, including the early return in set_value and an exception
    // thrown by a listener.
    ~NotifyingScope() { flag_ = saved_; }
    NotifyingScope(const NotifyingScope&) = delete;
    NotifyingScope& operator=(const NotifyingScope&) = delete;

private:
    bool& flag_;
    bool saved_;
};

} // namespace

bool ControlInterface::contains(Point p) const {
    // An unplaced control is never hit; otherwise the window point is made relative for the box or
    // delegate check.
    if (position_.x == Unset) return false;
    return BoundingBoxDefaultChecker::contains({p.x - position_.x, p.y - position_.y});
}

int ControlInterface::pass_up(MessageInterface& message) {
    // Without a parent an up-message goes nowhere and answers -1.
    return parent_ != nullptr ? parent_->handle_message(message) : -1;
}

int ControlInterface::on_invalidate(Invalidate& m) {
    return pass_up(m);
}
int ControlInterface::on_mouse_capture(MouseCapture& m) {
    return pass_up(m);
}
int ControlInterface::on_mouse_release(MouseRelease& m) {
    return pass_up(m);
}
int ControlInterface::on_set_timer(SetTimer& m) {
    return pass_up(m);
}
int ControlInterface::on_clear_timer(ClearTimer& m) {
    return pass_up(m);
}

// Hidden or unplaced controls, and those without a set box, skip invalidation; position (10, 20)
// with box (0, 0, 30, 40) invalidates (10, 20, 40, 60) in window coordinates.
void ControlInterface::invalidate() {
    if (!visible_ || position_.x == Unset || bbox_.left == Unset) return;
    Invalidate m({position_.x + bbox_.left, position_.y + bbox_.top, position_.x + bbox_.right,
                  position_.y + bbox_.bottom});
    // Sent through this control's own handler so listeners see it before on_invalidate passes it
    // up.
    handle_message(m);
}

int ControlInterface::handle_message(MessageInterface& message) {
    // While the scope lives, set_listener and push_back_listener throw.
    const NotifyingScope scope(notifying_);
    for (EventListenerInterface* l : listeners_)
        l->before_message(message);
    int result = -1;
    // The first type in this chain that matches picks the slot; a message matching none keeps -1,
    // unless it is a MessageUp, which goes to the parent.
    if (auto* m = dynamic_cast<Invalidate*>(&message)) {
        result = on_invalidate(*m);
    } else if (auto* m = dynamic_cast<Redraw*>(&message)) {
        // A hidden control answers a redraw with 0 and draws nothing.
        result = visible_ ? on_redraw(*m) : 0;
    } else if (auto* m = dynamic_cast<MouseCapture*>(&message)) {
        result = on_mouse_capture(*m);
    } else if (auto* m = dynamic_cast<MouseRelease*>(&message)) {
        result = on_mouse_release(*m);
    } else if (auto* m = dynamic_cast<MouseCaptureLost*>(&message)) {
        result = on_capture_lost(*m);
    } else if (auto* m = dynamic_cast<MouseMove*>(&message)) {
        result = on_mouse_move(*m);
    } else if (auto* m = dynamic_cast<MouseClick*>(&message)) {
        // A press on an enabled control sets focus and tells listeners and on_focus before the
        // click slot runs.
        if (m->buttons != 0 && enabled_) {
            focused_ = true;
            for (EventListenerInterface* l : listeners_)
                l->on_focus_gained();
            on_focus(true);
        }
        result = on_mouse_click(*m);
    } else if (auto* m = dynamic_cast<MouseWheel*>(&message)) {
        result = on_mouse_wheel(*m);
    } else if (auto* m = dynamic_cast<SetTimer*>(&message)) {
        result = on_set_timer(*m);
    } else if (auto* m = dynamic_cast<ClearTimer*>(&message)) {
        result = on_clear_timer(*m);
    } else if (auto* m = dynamic_cast<Notify*>(&message)) {
        result = on_notify(*m);
    } else if (auto* m = dynamic_cast<KeyPressed*>(&message)) {
        result = on_key_pressed(*m);
    } else if (auto* m = dynamic_cast<TextInputFinished*>(&message)) {
        result = on_text_input_finished(*m);
    } else if (auto* m = dynamic_cast<ShowObject*>(&message)) {
        // The flag is set first so that update_position and on_show see the new state; hiding
        // cancels any interaction after on_show.
        visible_ = m->visible;
        if (visible_) update_position();
        result = on_show(*m);
        if (!m->visible) cancel_interaction();
    } else if (dynamic_cast<MessageUp*>(&message) != nullptr) {
        result = pass_up(message);
    }
    for (EventListenerInterface* l : listeners_)
        l->after_message(message);
    return result;
}

bool ControlInterface::set_value(double value, int source, bool user) {
    {
        const NotifyingScope scope(notifying_);
        // One refusal ends the change with value_ untouched.
        if (user) {
            for (EventListenerInterface* l : listeners_)
                if (!l->accept_change(source)) return false;
        }
        for (EventListenerInterface* l : listeners_)
            value =
                user ? l->filter_user_value(value, source) : l->filter_program_value(value, source);
        for (EventListenerInterface* l : listeners_)
            value = l->value_changed(value, source);
    }
    value_ = value;
    // The program's changes always refresh; the user's only when refresh_on_change_ is set.
    if (!user || refresh_on_change_) refresh();
    return true;
}

bool ControlInterface::set_value_user(double value, int source) {
    return set_value(value, source, true);
}

bool ControlInterface::set_value_program(double value, int source) {
    return set_value(value, source, false);
}

void ControlInterface::notify_action(int code, int arg) {
    const NotifyingScope scope(notifying_);
    for (EventListenerInterface* l : listeners_)
        l->on_action(code, arg);
}

void ControlInterface::set_listener(EventListenerInterface* listener) {
    // Changing listeners_ while a loop above walks it could invalidate that loop's iterators, so
    // this is refused.
    if (notifying_)
        throw std::runtime_error("diviva::ControlInterface::set_listener() : Recursive call.");
    // Replaces every listener; null leaves the control with none.
    listeners_.clear();
    if (listener != nullptr) {
        listeners_.push_back(listener);
        listener->set_control(this);
    }
}

void ControlInterface::push_back_listener(EventListenerInterface* listener) {
    if (notifying_)
        throw std::runtime_error(
            "diviva::ControlInterface::push_back_listener() : Recursive call.");
    listeners_.push_back(listener);
    listener->set_control(this);
}

void ControlInterface::enable() {
    // on_enable runs while enabled_ still holds the old state.
    on_enable(true);
    enabled_ = true;
}

void ControlInterface::disable() {
    on_enable(false);
    // Interaction is cancelled while enabled_ is still true, before the flag drops.
    cancel_interaction();
    enabled_ = false;
}

void ControlInterface::release_focus() {
    focused_ = false;
    for (EventListenerInterface* l : listeners_)
        l->on_focus_lost();
    on_focus(false);
}

// Storing the parent first lets update_position read it; a parent that is not a group leaves
// position_ as it was.
void ControlInterface::set_parent(MessageHandlerInterface* parent) {
    parent_ = parent;
    update_position();
}

void ControlInterface::update_position() {
    const auto* group = dynamic_cast<const CtrlGroupItem*>(parent_);
    // Only a placed CtrlGroupItem parent moves the control: group at (100, 50) with offset (5, 8)
    // puts it at (105, 58).
    if (group == nullptr || group->get_position().x == Unset) return;
    const Point at = group->get_position();
    position_ = {at.x + rel_position_.x, at.y + rel_position_.y};
}

void ControlInterface::set_rel_position(Point p) {
    rel_position_ = p;
    // A hidden control is moved later, when a ShowObject makes it visible.
    if (parent_ != nullptr && visible_) update_position();
}

void ControlInterface::set_overlay_count(int n) {
    // A negative count gives no slots; every new slot starts empty.
    overlays_.assign(static_cast<std::size_t>(n < 0 ? 0 : n), {Picture{}, true});
}

void ControlInterface::set_overlay(int index, const PicDataInterface* picture, Point origin) {
    // An out-of-range index is ignored; a null picture marks the slot empty.
    if (index < 0 || index >= static_cast<int>(overlays_.size())) return;
    auto& [pic, empty] = overlays_[static_cast<std::size_t>(index)];
    pic.set_picture(picture);
    pic.set_origin(origin);
    empty = picture == nullptr;
}

void ControlInterface::set_overlay_index(int index) {
    overlay_index_ = index;
    // Redraws so the chosen overlay shows.
    invalidate();
}

double ControlInterface::now() {
    // The installed clock wins; null falls back to the system clock.
    if (clock_ != nullptr) return clock_();
    // The clock the windows' timer ticks carry: a knob compares the two.
    return sys::clock_seconds();
}

Box ControlInterface::to_control(const Box& b) const {
    return {b.left - position_.x, b.top - position_.y, b.right - position_.x,
            b.bottom - position_.y};
}

void ControlInterface::draw_layer(const Picture& picture, const Box& box, const DrawTarget& target,
                                  float opacity) {
    // Below full opacity the picture is drawn through the blending path at offset 0, 0; at 1 or
    // more it is drawn directly.
    if (opacity < 1.0f)
        picture.draw_at(0.0f, 0.0f, box, target, opacity);
    else
        picture.draw(box, target);
}

void ControlInterface::draw_overlay(const Box& box, const DrawTarget& target) const {
    if (const Picture* overlay = current_overlay()) overlay->draw(box, target);
}

const Picture* ControlInterface::current_overlay() const {
    // An index of -1, the start value, or any other out-of-range index gives no overlay, as does
    // an empty slot.
    if (overlay_index_ < 0 || overlay_index_ >= static_cast<int>(overlays_.size())) return nullptr;
    const auto& [pic, empty] = overlays_[static_cast<std::size_t>(overlay_index_)];
    return empty ? nullptr : &pic;
}

void ControlInterface::set_layer(Picture& slot, int bit, const PicDataInterface* picture,
                                 Point origin) {
    slot.set_picture(picture);
    slot.set_origin(origin);
    // A picture sets the bit and null clears it: layers 1 with bit 4 becomes 5, and back to 1 on
    // removal.
    layers_ = picture != nullptr ? layers_ | bit : layers_ & ~bit;
}

} // namespace diviva
