/*
 * Keeps one TileSize by TileSize tile of 4-byte pixels that drawing code fills through use_target,
 * wrapped in an XImage so copy_to_window can put part of it onto the window. set_window accepts
 * only 24- or 32-bit visuals with 0xRRGGBB masks and LSB-first image bytes, so the pixels go out
 * unconverted. release_image detaches the tile before destroying the image.
 */
#include "gui/x11/rendering_buffer_x11.h"

#include <X11/Xutil.h>

namespace diviva {

// The tile starts zeroed.
RenderingBufferX11::RenderingBufferX11()
    : pixels_(static_cast<std::size_t>(TileSize) * TileSize, 0u) {}

RenderingBufferX11::~RenderingBufferX11() {
    release_image();
}

void RenderingBufferX11::release_image() {
    if (image_ != nullptr) {
        // The pixels are ours, not Xlib's to free.
        image_->data = nullptr;
        XDestroyImage(image_);
        image_ = nullptr;
    }
    if (gc_ != nullptr && display_ != nullptr) XFreeGC(display_, gc_);
    gc_ = nullptr;
    display_ = nullptr;
    window_ = 0;
}

bool RenderingBufferX11::set_window(::Display* display, ::Window window, ::Visual* visual,
                                    int depth) {
    release_image();
    // A null display only detaches and counts as success.
    if (display == nullptr) return true;
    if (visual == nullptr || (depth != 24 && depth != 32) || visual->red_mask != 0xff0000ul ||
        visual->green_mask != 0x00ff00ul || visual->blue_mask != 0x0000fful ||
        ImageByteOrder(display) != LSBFirst)
        return false;
    // Rows are TileSize * 4 bytes apart and padded to 32 bits, matching the tile's layout.
    image_ =
        XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                     reinterpret_cast<char*>(pixels_.data()), TileSize, TileSize, 32, TileSize * 4);
    if (image_ == nullptr) return false;
    gc_ = XCreateGC(display, window, 0, nullptr);
    display_ = display;
    window_ = window;
    return gc_ != nullptr;
}

DrawTarget RenderingBufferX11::use_target() {
    return {pixels_.data(), TileSize, TileSize, TileSize};
}

void RenderingBufferX11::copy_to_window(Point at, Size size) {
    // Does nothing while detached or for an empty size.
    if (image_ == nullptr || gc_ == nullptr || size.width <= 0 || size.height <= 0) return;
    // Always copies from the tile's top-left corner to `at` on the window.
    XPutImage(display_, window_, gc_, image_, 0, 0, at.x, at.y, static_cast<unsigned>(size.width),
              static_cast<unsigned>(size.height));
    ++copies_;
}

} // namespace diviva
