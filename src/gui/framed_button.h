#pragma once

#include "gui/control_interface.h"

#include <utility>
#include <vector>

namespace diviva {

// What a push button and a flip-flop share: a body, a focus picture and a row of frames, one
// of which shows the button's animation level (0..1), and the timer that animates it.
class FramedButton : public ControlInterface {
public:
    enum Layer { LayerBody = 1, LayerFocus = 2 };

    void set_body_picture(const PicDataInterface* picture, Point origin);
    void set_focus_picture(const PicDataInterface* picture, Point origin);
    void set_frame_count(int count);
    void set_frame(int index, const PicDataInterface* picture, Point origin);
    void set_duration(double seconds) { duration_ = seconds; }
    int get_timer_id() const { return timer_id_; }
    // The frame the level shows.
    int get_frame_index() const;

    void on_focus(bool) override { refresh(); }
    int on_redraw(Redraw& m) override;

protected:
    explicit FramedButton(double duration);
    // The animation level the frames show.
    virtual double level() const = 0;
    // Starts the 30 ms animation timer; false when the window refused it.
    bool start_timer();
    void stop_timer();

    double duration_;
    double press_time_ = 0.0;

private:
    Picture body_, focus_picture_;
    std::vector<std::pair<Picture, bool>> frames_;
    int timer_id_ = -1;
};

} // namespace diviva
