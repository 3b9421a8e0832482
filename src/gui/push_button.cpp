#include "gui/push_button.h"

#include "gui/messages.h"

#include <cmath>

namespace diviva {

namespace {
constexpr float TickPeriod = 0.03f;
}

PushButton::PushButton() {
    set_frame_count(2);
}

void PushButton::set_body_picture(const PicDataInterface* picture, Point origin) {
    body_.set_picture(picture);
    body_.set_origin(origin);
    layers_ = picture != nullptr ? layers_ | LayerBody : layers_ & ~LayerBody;
}

void PushButton::set_focus_picture(const PicDataInterface* picture, Point origin) {
    focus_picture_.set_picture(picture);
    focus_picture_.set_origin(origin);
    layers_ = picture != nullptr ? layers_ | LayerFocus : layers_ & ~LayerFocus;
}

void PushButton::set_frame_count(int count) {
    frames_.assign(static_cast<std::size_t>(count < 0 ? 0 : count), {Picture{}, false});
}

void PushButton::set_frame(int index, const PicDataInterface* picture, Point origin) {
    if (index < 0 || index >= static_cast<int>(frames_.size())) return;
    auto& [pic, set] = frames_[static_cast<std::size_t>(index)];
    pic.set_picture(picture);
    pic.set_origin(origin);
    set = picture != nullptr;
}

int PushButton::get_frame_index() const {
    const int n = static_cast<int>(frames_.size());
    if (n == 0) return -1;
    return std::clamp(static_cast<int>(std::floor((n - 1) * flash_ + 0.5)), 0, n - 1);
}

int PushButton::on_redraw(Redraw& m) {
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

int PushButton::on_mouse_click(MouseClick& m) {
    if (m.buttons == 0 || !enabled_) return 0;
    stop_timer();
    notify_action(0, 0);
    SetTimer timer(this, TickPeriod);
    if (send(timer) == 0) timer_id_ = timer.id;
    press_time_ = now();
    return 0;
}

int PushButton::on_notify(Notify& m) {
    if (m.id != timer_id_) return -1;
    const double t = m.time - press_time_;
    if (t >= duration_) {
        flash_ = 0.0;
        stop_timer();
    } else if (t <= duration_ / 2) {
        flash_ = 2 * t / duration_;
    } else {
        flash_ = 2 * (1 - t / duration_);
    }
    refresh();
    return 0;
}

void PushButton::stop_timer() {
    if (timer_id_ == -1) return;
    ClearTimer clear(timer_id_);
    send(clear);
    timer_id_ = -1;
}

void PushButton::cancel_interaction() {
    stop_timer();
    if (flash_ != 0.0) {
        flash_ = 0.0;
        refresh();
    }
}

} // namespace diviva
