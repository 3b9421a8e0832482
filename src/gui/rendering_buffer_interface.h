#pragma once

#include "gui/draw_target.h"
#include "gui/geometry.h"

namespace diviva {

// The fixed-size tile that every redraw paints into before it reaches the window, so drawing
// never needs a buffer as large as the window. Owned by its window; editor thread only.
class RenderingBufferInterface {
public:
    // Editor thread or shutdown, with the window that owns it.
    virtual ~RenderingBufferInterface() = default;
    // Editor thread; wait-free; fixed after construction.
    virtual Size get_tile_size() const = 0;
    // Editor thread; no allocation: the whole tile; a redraw uses its top-left part.
    virtual DrawTarget use_target() = 0;
    // Editor thread; no allocation: copies the tile's top-left `size` pixels to the window at
    // `at`.
    virtual void copy_to_window(Point at, Size size) = 0;
};

} // namespace diviva
