#include "gui/flip_flop.h"

#include "gui/messages.h"

#include <cmath>

namespace diviva {

namespace {
constexpr float TickPeriod = 0.03f;
}

FlipFlop::FlipFlop() {
    set_frame_count(2);
}

void FlipFlop::set_body_picture(const PicDataInterface* picture, Point origin) {
    body_.set_picture(picture);
    body_.set_origin(origin);
    layers_ = picture != nullptr ? layers_ | LayerBody : layers_ & ~LayerBody;
}

void FlipFlop::set_focus_picture(const PicDataInterface* picture, Point origin) {
    focus_picture_.set_picture(picture);
    focus_picture_.set_origin(origin);
    layers_ = picture != nullptr ? layers_ | LayerFocus : layers_ & ~LayerFocus;
}

void FlipFlop::set_frame_count(int count) {
    frames_.assign(static_cast<std::size_t>(count < 0 ? 0 : count), {Picture{}, false});
}

void FlipFlop::set_frame(int index, const PicDataInterface* picture, Point origin) {
    if (index < 0 || index >= static_cast<int>(frames_.size())) return;
    auto& [pic, set] = frames_[static_cast<std::size_t>(index)];
    pic.set_picture(picture);
    pic.set_origin(origin);
    set = picture != nullptr;
}

int FlipFlop::get_frame_index() const {
    const int n = static_cast<int>(frames_.size());
    if (n == 0) return -1;
    return std::clamp(static_cast<int>(std::floor((n - 1) * phase_ + 0.5)), 0, n - 1);
}

int FlipFlop::on_redraw(Redraw& m) {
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

int FlipFlop::on_mouse_click(MouseClick& m) {
    if (m.buttons == 0 || !enabled_) return 0;
    cancel_interaction();
    const bool animate = std::fabs(duration_) >= 1e-9;
    // The old state stays on show until the first tick moves it.
    animating_ = animate;
    if (!set_value_user(1.0 - std::floor(value_ + 0.5), 200)) {
        animating_ = false;
        return 0;
    }
    if (!animate) {
        phase_ = value_;
        refresh();
        return 0;
    }
    press_time_ = now();
    SetTimer timer(this, TickPeriod);
    if (send(timer) == 0)
        timer_id_ = timer.id;
    else
        animating_ = false;
    refresh();
    return 0;
}

int FlipFlop::on_notify(Notify& m) {
    if (m.id != timer_id_) return -1;
    const double t = m.time - press_time_;
    if (t >= duration_) {
        phase_ = std::clamp(value_, 0.0, 1.0);
        stop_timer();
    } else {
        phase_ = value_ >= 0.5 ? t / duration_ : 1 - t / duration_;
    }
    refresh();
    return 0;
}

void FlipFlop::refresh() {
    if (!animating_) phase_ = std::clamp(value_, 0.0, 1.0);
    invalidate();
}

void FlipFlop::stop_timer() {
    animating_ = false;
    if (timer_id_ == -1) return;
    ClearTimer clear(timer_id_);
    send(clear);
    timer_id_ = -1;
}

void FlipFlop::cancel_interaction() {
    if (timer_id_ == -1) return;
    stop_timer();
    // An animation cut short shows the state it was heading for.
    phase_ = std::clamp(value_, 0.0, 1.0);
    refresh();
}

} // namespace diviva
