#pragma once

#include "canvas.h"
#include "editor/editor_layout.h"

#include <memory>

namespace skin {

// The pictures a knob is drawn from. A picture's pixel (x, y) covers the square from (x, y) to
// (x + 1, y + 1), so the knob's centre, the pixel a picture is placed by, lies at origin + 0.5.
struct KnobGeometry {
    double rim;   // outer radius of the body
    double cap;   // radius of the raised centre
    double scale; // radius of the scale printed around the knob on the panel
    double pointer_from;
    double pointer_to;
    double pointer_width;
};

KnobGeometry knob_geometry(KnobFamily family);

std::unique_ptr<Canvas> draw_knob_body(KnobFamily family);
std::unique_ptr<Canvas> draw_knob_pointer(KnobFamily family);
std::unique_ptr<Canvas> draw_knob_focus(KnobFamily family);
// The drag picture: two arrows, up and down, in two colours.
std::unique_ptr<Canvas> draw_drag_arrows(int size, int origin);
// The parameter light laid over a bound control's centre.
std::unique_ptr<Canvas> draw_light(bool on);

} // namespace skin
