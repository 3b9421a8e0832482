#pragma once

#include "gui/control_interface.h"

#include <vector>

namespace diviva {

class PicDataInterface;

// A rotary control as the editor sees it: pictures for its states, optional magnet values the
// drag snaps to, and an opacity for the whole.
class PotInterface : public ControlInterface {
public:
    virtual void set_body_picture(const PicDataInterface* picture, Point origin) = 0;
    virtual void clear_body_picture() = 0;
    virtual void set_focus_picture(const PicDataInterface* picture, Point origin) = 0;
    virtual void clear_focus_picture() = 0;
    virtual void set_hover_picture(const PicDataInterface* picture, Point origin) = 0;
    virtual void clear_hover_picture() = 0;
    virtual void set_magnets(const std::vector<double>& magnets) = 0;
    virtual void clear_magnets() = 0;
    virtual void set_opacity(float opacity) = 0;
};

} // namespace diviva
