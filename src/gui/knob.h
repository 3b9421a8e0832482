#pragma once

#include "gui/pot_behaviour.h"
#include "gui/pot_interface.h"

#include <vector>

namespace diviva {

// A rotary control drawn from a body, pointers or a sequence of frames. Dragging turns it; a
// click in a lower corner spins it in that corner's direction while the button is held.
class Knob : public PotInterface {
public:
    enum Layer {
        LayerPointer = 1,
        LayerBody = 2,
        LayerFocus = 4,
        LayerDrag = 8,
        LayerSecondPointer = 16,
        LayerOverlay = 32,
        LayerHover = 64
    };

    Knob();

    void set_body_picture(const PicDataInterface* picture, Point origin) override;
    void clear_body_picture() override;
    void set_focus_picture(const PicDataInterface* picture, Point origin) override;
    void clear_focus_picture() override;
    void set_hover_picture(const PicDataInterface* picture, Point origin) override;
    void clear_hover_picture() override;
    void set_magnets(const std::vector<double>& magnets) override;
    void clear_magnets() override;
    void set_opacity(float opacity) override;

    void set_pointer_picture(const PicDataInterface* picture, Point origin);
    void clear_pointer_picture();
    void set_second_pointer_picture(const PicDataInterface* picture, Point origin, float offset_x,
                                    float offset_y);
    void clear_second_pointer_picture();
    void set_overlay_picture(const PicDataInterface* picture, Point origin);
    void clear_overlay_picture();
    void set_drag_picture(const PicDataInterface* picture, Point origin);
    void clear_drag_picture();
    void set_frame_count(int count);
    void set_frame(int index, const PicDataInterface* picture, Point origin);
    void set_frame_range(float start, float span);
    void set_rotate_frames(bool on) { rotate_frames_ = on; }
    void set_rotate_pointer(bool on) { rotate_pointer_ = on; }
    void set_angle_range(float start, float span);
    void set_pointer_radius(float radius) { pointer_radius_ = radius; }
    void set_drag_range(int pixels);
    void set_gain(float gain);
    void set_spin_speed(float speed) { spin_speed_ = speed; }
    // Hovering is the editor's to decide; the hover layer shows while it is set.
    void set_hover(bool on);

    // The pointer's angle in turns for the current value.
    double get_angle() const;
    int get_layers() const { return layers_; }
    int get_mode() const { return behaviour_.get_mode(); }
    bool is_pressed() const { return pressed_; }
    // Let go, and still gliding or spinning down.
    bool is_released() const { return released_; }
    float get_gain() const { return gain_; }
    int get_drag_range() const { return drag_range_; }
    const PotBehaviour& get_behaviour() const { return behaviour_; }

    void cancel_interaction() override;
    void on_focus(bool) override { refresh(); }
    void on_state(int) override { refresh(); }
    int on_redraw(Redraw& m) override;
    int on_capture_lost(MouseCaptureLost& m) override;
    int on_mouse_move(MouseMove& m) override;
    int on_mouse_click(MouseClick& m) override;
    // Each notch moves the value by a small step (a finer one with Shift), framed for the
    // host as a gesture of its own; nothing while the knob is dragged or disabled.
    int on_mouse_wheel(MouseWheel& m) override;
    static constexpr double WheelStep = 1.0 / 128.0;
    static constexpr double WheelFineStep = 1.0 / 1024.0;
    int on_notify(Notify& m) override;

private:
    // A layer's picture changes what the knob shows at once.
    void show_layer(Picture& slot, int bit, const PicDataInterface* picture, Point origin);
    void clear_layer(Picture& slot, int bit);
    void end_press();
    void draw_picture(const Picture& p, float x, float y, float angle, const Box& box,
                      const DrawTarget& target) const;

    Picture body_, pointer_, second_pointer_, overlay_, focus_picture_, drag_picture_,
        hover_picture_;
    std::vector<std::pair<Picture, bool>> frames_;
    float frame_start_ = 0.0f;
    float frame_span_ = 1.0f;
    float gain_ = 0.0f;
    float angle_start_ = 0.625f;
    float angle_span_ = -0.75f;
    float pointer_radius_ = 0.0f;
    float spin_speed_ = 1.0f;
    float second_offset_x_ = 0.0f;
    float second_offset_y_ = 0.0f;
    int drag_range_ = 200;
    bool rotate_pointer_ = false;
    bool rotate_frames_ = false;
    float opacity_ = 1.0f;
    PotBehaviour behaviour_;
    Point spin_anchor_;
    float spin_rate_ = 0.0f;
    Point click_pos_;
    bool released_ = false;
    bool pressed_ = false;
    bool hover_ = false;
};

} // namespace diviva
