#pragma once

#include "gui/framed_button.h"

namespace diviva {

// A momentary button: acts the moment it is pressed, then flashes through its frames, rising
// and falling once over `duration`.
class PushButton : public FramedButton {
public:
    PushButton() : FramedButton(0.1) {}

    double get_flash() const { return flash_; }

    void cancel_interaction() override;
    int on_mouse_click(MouseClick& m) override;
    int on_notify(Notify& m) override;

protected:
    double level() const override { return flash_; }

private:
    double flash_ = 0.0;
};

} // namespace diviva
