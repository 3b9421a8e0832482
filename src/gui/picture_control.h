#pragma once

#include "gui/control_interface.h"

namespace diviva {

// Decoration: one picture in the control tree, with the overlays every control has. It takes
// no input, but as a control it can be shown, hidden and moved with its group.
class PictureControl : public ControlInterface {
public:
    // The control's box becomes the picture's.
    void set_picture(const PicDataInterface* picture, Point origin);
    void set_opacity(float opacity);

    int on_redraw(Redraw& m) override;

private:
    Picture picture_;
    float opacity_ = 1.0f;
};

} // namespace diviva
