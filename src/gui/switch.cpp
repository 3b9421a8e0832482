/*
 * Maps the control's value onto position pictures spaced evenly from 0 to 1. A press on a picture
 * sets that position's value and takes the mouse capture, and redraw shows only the picture of the
 * position nearest the value. pressed_ is set by a press that got the capture, and cleared by a
 * release, by cancel_interaction (which also sends MouseRelease) or by a lost capture.
 */
#include "gui/switch.h"

#include "gui/messages.h"

#include <cmath>

namespace diviva {

void Switch::set_body_picture(const PicDataInterface* picture, Point origin) {
    set_layer(body_, LayerBody, picture, origin);
}

void Switch::set_focus_picture(const PicDataInterface* picture, Point origin) {
    set_layer(focus_picture_, LayerFocus, picture, origin);
}

void Switch::set_position_count(int count) {
    // Negative counts give no positions; assign replaces every entry, so pictures set before are
    // dropped and must be set again.
    positions_.assign(static_cast<std::size_t>(count < 0 ? 0 : count), Picture{});
}

void Switch::set_position_picture(int index, const PicDataInterface* picture, Point origin) {
    // Indexes outside the current count are ignored, so set_position_count has to come first.
    if (index < 0 || index >= get_position_count()) return;
    Picture& p = positions_[static_cast<std::size_t>(index)];
    p.set_picture(picture);
    p.set_origin(origin);
}

int Switch::get_position_index() const {
    const int n = get_position_count();
    if (n <= 1) return 0;
    // Rounds to the nearest position: with 3 positions a value of 0.25 gives floor(0.5 + 0.5) = 1
    // and 0.2 gives floor(0.9) = 0; the clamp keeps values outside 0 ... 1 on the end positions.
    const int index = static_cast<int>(std::floor(value_ * (n - 1) + 0.5));
    return std::clamp(index, 0, n - 1);
}

int Switch::on_redraw(Redraw& m) {
    const Box box = to_control(m.box);
    if (layers_ & LayerBody) draw_layer(body_, box, m.target);
    if (!positions_.empty())
        positions_[static_cast<std::size_t>(get_position_index())].draw(box, m.target);
    if ((layers_ & LayerFocus) && focused_) draw_layer(focus_picture_, box, m.target);
    draw_overlay(box, m.target);
    return 0;
}

int Switch::on_mouse_click(MouseClick& m) {
    if (m.buttons == 0) {
        cancel_interaction();
        return 0;
    }
    // A second press while one is held is ignored.
    if (!enabled_ || pressed_) return 0;
    const Point p{m.pos.x - position_.x, m.pos.y - position_.y};
    const int n = get_position_count();
    for (int i = 0; i < n; ++i) {
        // Hit-tested in control coordinates; where pictures overlap, the lowest index wins.
        if (!positions_[static_cast<std::size_t>(i)].contains(p)) continue;
        // A single position has nowhere to go but 0.
        set_value_user(n > 1 ? static_cast<double>(i) / (n - 1) : 0.0, 200);
        pressed_ = true;
        MouseCapture capture(this, MouseCapture::Plain);
        // Without the capture the press is dropped, though the value stays set.
        if (send(capture) != 0) pressed_ = false;
        return 0;
    }
    return 0;
}

void Switch::cancel_interaction() {
    if (!pressed_) return;
    pressed_ = false;
    MouseRelease release(this);
    send(release);
}

int Switch::on_capture_lost(MouseCaptureLost&) {
    pressed_ = false;
    return 0;
}

} // namespace diviva
