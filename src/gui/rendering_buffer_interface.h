#pragma once

#include "gui/draw_target.h"
#include "gui/geometry.h"

namespace diviva {

// The fixed-size tile that every redraw paints into before it reaches the window, so drawing
// never needs a buffer as large as the window.
class RenderingBufferInterface {
public:
    virtual ~RenderingBufferInterface() = default;
    virtual Size get_tile_size() const = 0;
    // The whole tile; a redraw uses its top-left part.
    virtual DrawTarget use_target() = 0;
    // Copies the tile's top-left `size` pixels to the window at `at`.
    virtual void copy_to_window(Point at, Size size) = 0;
};

} // namespace diviva
