/*
 * Holds the body, focus and frame pictures and draws body, chosen frame and focus picture in that
 * order, with level() choosing the frame; the animation timer is asked for and cleared through
 * messages.
 */
#include "gui/framed_button.h"

#include "gui/messages.h"

#include <algorithm>
#include <cmath>

namespace diviva {

namespace {
// Seconds between ticks.
constexpr float TickPeriod = 0.03f;
}

FramedButton::FramedButton(double duration) : duration_(duration) {
    // Two frames by default: level 0 shows frame 0 and level 1 shows frame 1.
    set_frame_count(2);
}

void FramedButton::set_body_picture(const PicDataInterface* picture, Point origin) {
    set_layer(body_, LayerBody, picture, origin);
}

void FramedButton::set_focus_picture(const PicDataInterface* picture, Point origin) {
    set_layer(focus_picture_, LayerFocus, picture, origin);
}

void FramedButton::set_frame_count(int count) {
    // Resets every frame to unset; a negative count gives none.
    frames_.assign(static_cast<std::size_t>(count < 0 ? 0 : count), {Picture{}, false});
}

void FramedButton::set_frame(int index, const PicDataInterface* picture, Point origin) {
    if (index < 0 || index >= static_cast<int>(frames_.size())) return;
    auto& [pic, set] = frames_[static_cast<std::size_t>(index)];
    pic.set_picture(picture);
    pic.set_origin(origin);
    // A null picture leaves the frame unset, and on_redraw then draws nothing for it.
    set = picture != nullptr;
}

int FramedButton::get_frame_index() const {
    const int n = static_cast<int>(frames_.size());
    if (n == 0) return -1;
    // Rounds (n - 1) × level to the nearest frame: with 5 frames, level 0.3 gives floor(1.7) = 1;
    // levels outside 0..1 take the end frames.
    return std::clamp(static_cast<int>(std::floor((n - 1) * level() + 0.5)), 0, n - 1);
}

int FramedButton::on_redraw(Redraw& m) {
    const Box box = to_control(m.box);
    if (layers_ & LayerBody) draw_layer(body_, box, m.target);
    const int index = get_frame_index();
    if (index >= 0) {
        const auto& [pic, set] = frames_[static_cast<std::size_t>(index)];
        if (set) pic.draw(box, m.target);
    }
    if ((layers_ & LayerFocus) && focused_) draw_layer(focus_picture_, box, m.target);
    draw_overlay(box, m.target);
    return 0;
}

bool FramedButton::start_timer() {
    SetTimer timer(this, TickPeriod);
    if (send(timer) != 0) return false;
    timer_id_ = timer.id;
    return true;
}

void FramedButton::stop_timer() {
    if (timer_id_ == -1) return;
    ClearTimer clear(timer_id_);
    send(clear);
    // Resetting to -1 is what tells get_timer_id callers that no timer runs.
    timer_id_ = -1;
}

} // namespace diviva
