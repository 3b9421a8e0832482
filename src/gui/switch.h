#pragma once

#include "gui/control_interface.h"

#include <vector>

namespace diviva {

// One of N positions, each with its own picture; clicking a position's picture selects it.
class Switch : public ControlInterface {
public:
    enum Layer { LayerBody = 1, LayerFocus = 2 };

    void set_body_picture(const PicDataInterface* picture, Point origin);
    void set_focus_picture(const PicDataInterface* picture, Point origin);
    void set_position_count(int count);
    void set_position_picture(int index, const PicDataInterface* picture, Point origin);
    int get_position_count() const { return static_cast<int>(positions_.size()); }
    // The position the value shows, halves going up.
    int get_position_index() const;
    bool is_pressed() const { return pressed_; }

    void cancel_interaction() override;
    void on_focus(bool) override { refresh(); }
    int on_redraw(Redraw& m) override;
    int on_capture_lost(MouseCaptureLost& m) override;
    int on_mouse_click(MouseClick& m) override;

private:
    Picture body_, focus_picture_;
    std::vector<Picture> positions_;
    bool pressed_ = false;
};

} // namespace diviva
