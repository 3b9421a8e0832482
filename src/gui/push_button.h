#pragma once

#include "gui/control_interface.h"

#include <vector>

namespace diviva {

// A momentary button: acts the moment it is pressed, then flashes through its frames, rising
// and falling once over `duration`.
class PushButton : public ControlInterface {
public:
    enum Layer { LayerBody = 1, LayerFocus = 2 };

    PushButton();

    void set_body_picture(const PicDataInterface* picture, Point origin);
    void set_focus_picture(const PicDataInterface* picture, Point origin);
    void set_frame_count(int count);
    void set_frame(int index, const PicDataInterface* picture, Point origin);
    void set_duration(double seconds) { duration_ = seconds; }
    double get_flash() const { return flash_; }
    int get_timer_id() const { return timer_id_; }
    // The frame the flash shows.
    int get_frame_index() const;

    void cancel_interaction() override;
    void on_focus(bool) override { refresh(); }
    int on_redraw(Redraw& m) override;
    int on_mouse_click(MouseClick& m) override;
    int on_notify(Notify& m) override;

private:
    void stop_timer();

    Picture body_, focus_picture_;
    std::vector<std::pair<Picture, bool>> frames_;
    double duration_ = 0.1;
    double press_time_ = 0.0;
    double flash_ = 0.0;
    int layers_ = 0;
    int timer_id_ = -1;
};

} // namespace diviva
