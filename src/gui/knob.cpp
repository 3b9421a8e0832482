/*
 * Draws a knob as stacked layers placed by the value's angle, and turns mouse and timer events
 * into value changes through PotBehaviour. A press starts a drag or a spin, mouse moves feed the
 * drag or set the spin rate, and each timer tick spins or glides and passes the result to
 * set_value_user. Listeners are asked to begin and end gestures around user changes.
 */
#include "gui/knob.h"

#include "gui/event_listener_interface.h"
#include "gui/messages.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace diviva {

namespace {
constexpr int SourceUser = EventListenerInterface::SourceUser;
constexpr int SourceGlide = EventListenerInterface::SourceGlide;
} // namespace

Knob::Knob() : behaviour_(*this) {}

void Knob::show_layer(Picture& slot, int bit, const PicDataInterface* picture, Point origin) {
    set_layer(slot, bit, picture, origin);
    refresh();
}

void Knob::clear_layer(Picture& slot, int bit) {
    slot.set_picture(nullptr);
    // Dropping the bit is what makes on_redraw skip the layer.
    layers_ &= ~bit;
    refresh();
}

void Knob::set_body_picture(const PicDataInterface* p, Point o) {
    show_layer(body_, LayerBody, p, o);
}
void Knob::clear_body_picture() {
    clear_layer(body_, LayerBody);
}
void Knob::set_focus_picture(const PicDataInterface* p, Point o) {
    show_layer(focus_picture_, LayerFocus, p, o);
}
void Knob::clear_focus_picture() {
    clear_layer(focus_picture_, LayerFocus);
}
void Knob::set_hover_picture(const PicDataInterface* p, Point o) {
    show_layer(hover_picture_, LayerHover, p, o);
}
void Knob::clear_hover_picture() {
    clear_layer(hover_picture_, LayerHover);
}
void Knob::set_pointer_picture(const PicDataInterface* p, Point o) {
    show_layer(pointer_, LayerPointer, p, o);
}
void Knob::clear_pointer_picture() {
    clear_layer(pointer_, LayerPointer);
}
void Knob::set_second_pointer_picture(const PicDataInterface* p, Point o, float offset_x,
                                      float offset_y) {
    // The offsets are subtracted from the pointer's position when the second pointer is drawn.
    second_offset_x_ = offset_x;
    second_offset_y_ = offset_y;
    show_layer(second_pointer_, LayerSecondPointer, p, o);
}
void Knob::clear_second_pointer_picture() {
    clear_layer(second_pointer_, LayerSecondPointer);
}
void Knob::set_overlay_picture(const PicDataInterface* p, Point o) {
    show_layer(overlay_, LayerOverlay, p, o);
}
void Knob::clear_overlay_picture() {
    clear_layer(overlay_, LayerOverlay);
}
void Knob::set_drag_picture(const PicDataInterface* p, Point o) {
    show_layer(drag_picture_, LayerDrag, p, o);
}
void Knob::clear_drag_picture() {
    clear_layer(drag_picture_, LayerDrag);
}

void Knob::set_magnets(const std::vector<double>& magnets) {
    behaviour_.set_magnets(magnets);
}
void Knob::clear_magnets() {
    behaviour_.clear_magnets();
}
void Knob::set_opacity(float opacity) {
    opacity_ = opacity;
    refresh();
}
void Knob::set_frame_count(int count) {
    frames_.assign(static_cast<std::size_t>(count < 0 ? 0 : count), {Picture{}, false});
}
void Knob::set_frame(int index, const PicDataInterface* picture, Point origin) {
    if (index < 0 || index >= static_cast<int>(frames_.size())) return;
    auto& [pic, set] = frames_[static_cast<std::size_t>(index)];
    pic.set_picture(picture);
    pic.set_origin(origin);
    set = picture != nullptr;
}
void Knob::set_frame_range(float start, float span) {
    frame_start_ = start;
    frame_span_ = span;
}
void Knob::set_angle_range(float start, float span) {
    angle_start_ = start;
    angle_span_ = span;
}
void Knob::set_drag_range(int pixels) {
    drag_range_ = pixels;
    behaviour_.drag_range = pixels;
}
void Knob::set_gain(float gain) {
    gain_ = gain;
    behaviour_.gain = gain;
}
void Knob::set_hover(bool on) {
    hover_ = on;
    refresh();
}

double Knob::get_angle() const {
    // With the default range, value 0 points 0.625 turns round (lower left) and value 1 points at
    // -0.125 turns (lower right), so the pointer sweeps clockwise through the top.
    return value_ * angle_span_ + angle_start_;
}

void Knob::draw_picture(const Picture& p, float x, float y, float angle, const Box& box,
                        const DrawTarget& target) const {
    if (opacity_ < 1.0f)
        p.draw_rotated(x, y, angle, box, target, opacity_);
    else
        p.draw_rotated(x, y, angle, box, target);
}

int Knob::on_redraw(Redraw& m) {
    const Box box = to_control(m.box);
    const DrawTarget& target = m.target;
    // Layers are drawn in this order: body, frame, second pointer, pointer, overlay, focus, drag
    // and hover.
    if (layers_ & LayerBody) draw_layer(body_, box, target, opacity_);

    const double t = get_angle();
    const double a = 2.0 * std::numbers::pi * t;
    const auto px = static_cast<float>(std::cos(a) * pointer_radius_);
    // y is negated because rows grow downwards, so a growing angle turns counterclockwise on
    // screen.
    const auto py = static_cast<float>(-std::sin(a) * pointer_radius_);

    const int count = static_cast<int>(frames_.size());
    // A zero span would divide by zero, so frames are then skipped.
    if (count > 0 && frame_span_ != 0.0f) {
        // Frames repeat every frame_span_ turns, and the half-frame shift centres each frame on
        // its angle: 4 frames with start 0 and span 1 at angle 0.3 give f = 0.425, scaled 1.7 and
        // frame 1, and the 0.2 of a frame left over turns that frame by 0.05 turns when
        // rotate_frames_ is on.
        const double f = (t - frame_start_) / frame_span_ + 0.5 / count;
        const double scaled = (f - std::floor(f)) * count;
        const int index = std::min(static_cast<int>(scaled), count - 1);
        const auto& [frame, set] = frames_[static_cast<std::size_t>(index)];
        if (set) {
            const double rest =
                2.0 * std::numbers::pi * ((scaled - index - 0.5) * frame_span_ / count);
            draw_picture(frame, 0.0f, 0.0f, rotate_frames_ ? static_cast<float>(rest) : 0.0f, box,
                         target);
        }
    }
    const float turn = rotate_pointer_ ? static_cast<float>(a) : 0.0f;
    if (layers_ & LayerSecondPointer)
        draw_picture(second_pointer_, px - second_offset_x_, py - second_offset_y_, turn, box,
                     target);
    if (layers_ & LayerPointer) draw_picture(pointer_, px, py, turn, box, target);
    if (layers_ & LayerOverlay) draw_layer(overlay_, box, target, opacity_);
    if ((layers_ & LayerFocus) && focused_) draw_layer(focus_picture_, box, target, opacity_);
    // The drag picture shows only while pressed in drag mode, never while spinning.
    if ((layers_ & LayerDrag) && pressed_ && behaviour_.get_mode() == PotBehaviour::Drag)
        draw_layer(drag_picture_, box, target, opacity_);
    if ((layers_ & LayerHover) && hover_) draw_layer(hover_picture_, box, target, opacity_);
    draw_overlay(box, target);
    return 0;
}

int Knob::on_mouse_click(MouseClick& m) {
    if (m.buttons == 0) {
        // A button-up without a press under way is ignored.
        if (!pressed_) return 0;
        for (EventListenerInterface* l : listeners_)
            l->end_gesture(SourceUser);
        behaviour_.release_capture(click_pos_);
        end_press();
        return 0;
    }
    // A press while gliding or spinning down is ignored.
    if (!enabled_ || behaviour_.get_mode() != PotBehaviour::Idle) return 0;

    // The corners are those of the first frame when there is one, else of the control.
    Box ref = bbox_;
    if (!frames_.empty() && frames_.front().second) ref = frames_.front().first.get_bbox();
    // Kept in 64 bits because the tests below multiply coordinates by sizes.
    const std::int64_t x = std::int64_t{m.pos.x} - position_.x - ref.left;
    const std::int64_t y = std::int64_t{m.pos.y} - position_.y - ref.top;
    const std::int64_t w = ref.width(), h = ref.height();
    int direction = 0;
    // The first test holds below the line from (0, 2h/3) to (w/3, h), the lower-left corner; the
    // second holds below the line from (2w/3, h) to (w, 2h/3), the lower-right corner. With w = h
    // = 90, (10, 80) lies in the lower-left corner. The direction takes angle_span_'s sign, so a
    // zero span gives a drag.
    if (3 * y * w > (3 * x + 2 * w) * h)
        direction = angle_span_ > 0.0f ? 1 : (angle_span_ < 0.0f ? -1 : 0);
    else if (3 * y * w > (5 * w - 3 * x) * h)
        direction = angle_span_ > 0.0f ? -1 : (angle_span_ < 0.0f ? 1 : 0);

    click_pos_ = m.pos;
    released_ = false;
    bool started = false;
    if (direction != 0) {
        spin_anchor_ = m.pos;
        spin_rate_ = static_cast<float>(direction) * spin_speed_;
        started = behaviour_.start(PotBehaviour::Spin, m.pos, now());
    } else {
        started = behaviour_.start(PotBehaviour::Drag, m.pos, now());
    }
    pressed_ = started;
    invalidate();
    return started ? 0 : -1;
}

int Knob::on_mouse_wheel(MouseWheel& m) {
    if (!enabled_ || behaviour_.get_mode() != PotBehaviour::Idle || m.notches == 0) return 0;
    const double step = (m.modifiers & MouseClick::Shift) != 0 ? WheelFineStep : WheelStep;
    // For example, value 0.5 with 2 notches becomes 0.5 + 2/128 = 0.515625.
    const double goal = std::clamp(value_ + m.notches * step, 0.0, 1.0);
    // When the value is already at an end, for example 1.0 scrolled up, nothing happens and no
    // gesture is framed.
    if (goal == value_) return 0;
    std::size_t begun = 0;
    // Listeners begin in order until one refuses; the value changes only if all began, and only
    // those that began are ended. With three listeners and the second refusing, only the first is
    // ended and the value stays.
    while (begun < listeners_.size() && listeners_[begun]->begin_gesture(SourceUser))
        ++begun;
    if (begun == listeners_.size()) set_value_user(goal, SourceUser);
    for (std::size_t i = 0; i < begun; ++i)
        listeners_[i]->end_gesture(SourceUser);
    return 0;
}

void Knob::end_press() {
    pressed_ = false;
    released_ = true;
    invalidate();
}

int Knob::on_capture_lost(MouseCaptureLost&) {
    // Another control took the mouse: the button-up will not come here, so release now.
    if (!pressed_) return 0;
    // The capture is already gone, so it is forgotten rather than released.
    behaviour_.forget_capture();
    for (EventListenerInterface* l : listeners_)
        l->end_gesture(SourceUser);
    end_press();
    return 0;
}

int Knob::on_mouse_move(MouseMove& m) {
    if (!pressed_) return -1;
    if (behaviour_.get_mode() == PotBehaviour::Drag) {
        if (!behaviour_.drag_move(m.pos, now())) cancel_interaction();
    } else if (behaviour_.get_mode() == PotBehaviour::Spin) {
        const int dx = m.pos.x - spin_anchor_.x;
        // Within 4 pixels of the anchor, the rate set by the press stays. Beyond that it grows
        // with the square of the distance and keeps its side's sign: speed 1 with dx 64 gives
        // 0.0625, and dx -128 gives -0.25.
        if (std::abs(dx) > 4) {
            spin_rate_ =
                static_cast<float>(std::abs(dx)) * spin_speed_ * static_cast<float>(dx) / 65536.0f;
            behaviour_.set_moved();
        }
    }
    return 0;
}

int Knob::on_notify(Notify& m) {
    // Returns -1 when the notification is not this knob's timer or nothing is animating.
    if (m.id != behaviour_.get_timer_id() || behaviour_.get_mode() == PotBehaviour::Idle) return -1;
    if (pressed_) {
        bool accepted = true;
        // While a press is under way, each tick asks every listener to accept a user change,
        // stopping at the first refusal, and begins the gesture on all listeners only if none
        // refused.
        for (EventListenerInterface* l : listeners_)
            if (!l->accept_change(SourceUser)) {
                accepted = false;
                break;
            }
        if (accepted)
            for (EventListenerInterface* l : listeners_)
                l->begin_gesture(SourceUser);
    }
    const bool spinning = behaviour_.get_mode() == PotBehaviour::Spin;
    const auto next =
        spinning ? behaviour_.spin(pressed_ ? spin_rate_ : 0.0, m.time) : behaviour_.glide(m.time);
    if (next) {
        const int source = pressed_ || spinning ? SourceUser : SourceGlide;
        if (!set_value_user(*next, source)) cancel_interaction();
    } else if (!pressed_) {
        behaviour_.stop();
        released_ = false;
    }
    return 0;
}

void Knob::cancel_interaction() {
    const bool was_pressed = pressed_;
    pressed_ = false;
    released_ = false;
    behaviour_.stop();
    // Only a press changes what is drawn, so only then is a repaint asked for.
    if (was_pressed) invalidate();
}

} // namespace diviva
