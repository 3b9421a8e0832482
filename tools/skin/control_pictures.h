#pragma once

#include "canvas.h"
#include "skin_look.h"

#include <memory>
#include <string_view>

namespace skin {

// The pictures of the buttons, flip-flops, switches and the tempo spin. Frame k of a family
// of five is drawn at stage k / 4 of its animation: the flash of a push button, the move of a
// flip-flop from off to on.
class ControlPictures {
public:
    explicit ControlPictures(const SkinTypefaces& faces) : faces_(faces) {}

    // A memory button with its number (1 ... 8) on its face.
    std::unique_ptr<Canvas> memory_button(int number, double flash) const;
    // The large bank buttons: a folder to load, a disk to save.
    std::unique_ptr<Canvas> bank_button(bool save, double flash) const;
    // A rim for a button whose face and name are printed on the panel.
    std::unique_ptr<Canvas> panel_button(double flash) const;

    // A square button with a lamp that lights as the flip-flop turns on.
    std::unique_ptr<Canvas> lamp_toggle(double phase) const;
    // A slider from recall (up) to store (down).
    std::unique_ptr<Canvas> mode_slider(double phase) const;

    std::unique_ptr<Canvas> filter_type_body() const;
    std::unique_ptr<Canvas> filter_type_position(int type) const;
    std::unique_ptr<Canvas> waveform_body() const;
    std::unique_ptr<Canvas> waveform_position(int picture) const;

    std::unique_ptr<Canvas> spin_arrow(bool up, bool pressed) const;
    std::unique_ptr<Canvas> spin_handle(bool pressed) const;

private:
    void button_face(Canvas& canvas, double radius, double flash) const;
    void filter_cell(Canvas& canvas, double x, double y, int type, bool lit) const;
    void waveform_cell(Canvas& canvas, double x, double y, int waveform, bool lit) const;

    const SkinTypefaces& faces_;
};

// The shape of an LFO waveform over one period, -1 ... 1, at phase 0 ... 1.
double waveform_shape(int waveform, double phase);

} // namespace skin
