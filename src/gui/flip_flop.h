#pragma once

#include "gui/framed_button.h"

namespace diviva {

// A two-state toggle. Each click flips the value between 0 and 1; the pictures follow through
// a transition over `duration`, or at once when it is 0.
class FlipFlop : public FramedButton {
public:
    FlipFlop() : FramedButton(0.0) {}

    double get_phase() const { return phase_; }

    // Outside an animation the pictures follow the value, whoever set it.
    void refresh() override;
    void cancel_interaction() override;
    int on_mouse_click(MouseClick& m) override;
    int on_notify(Notify& m) override;

protected:
    double level() const override { return phase_; }

private:
    void end_animation();

    double phase_ = 0.0;
    bool animating_ = false;
};

} // namespace diviva
