#pragma once

#include "gui/rendering_buffer_interface.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

namespace diviva {

// The tile every paint draws into: 128 x 128 pixels in client memory, wrapped in an XImage and
// sent to the window with XPutImage. The drawing code's pixel layout (blue, green, red, unused
// in a little-endian word) is the server's own for a 24-bit true-colour visual with red in the
// high byte, the only kind of visual set_window accepts.
class RenderingBufferX11 : public RenderingBufferInterface {
public:
    static constexpr int TileSize = 128;

    RenderingBufferX11();
    ~RenderingBufferX11() override;
    RenderingBufferX11(const RenderingBufferX11&) = delete;
    RenderingBufferX11& operator=(const RenderingBufferX11&) = delete;

    // Editor thread; allocates the image header. Where the tiles go (null display to detach);
    // false when the visual's pixel layout is not the drawing code's.
    bool set_window(::Display* display, ::Window window, ::Visual* visual, int depth);

    // Editor thread; no allocation.
    Size get_tile_size() const override { return {TileSize, TileSize}; }
    // Editor thread; no allocation.
    DrawTarget use_target() override;
    // Editor thread; no allocation in our code (Xlib buffers the request). Does nothing while
    // detached.
    void copy_to_window(Point at, Size size) override;

    // Editor thread; no allocation. Tiles sent to the window so far.
    int get_copy_count() const { return copies_; }

private:
    void release_image();

    std::vector<std::uint32_t> pixels_;
    ::Display* display_ = nullptr;
    ::Window window_ = 0;
    ::GC gc_ = nullptr;
    ::XImage* image_ = nullptr;
    int copies_ = 0;
};

} // namespace diviva
