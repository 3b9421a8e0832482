/*
 * Draws into one tile-sized block of pixels and copies the drawn part into a PixelImage in memory,
 * where a platform buffer would put it on screen. use_target hands out the block for drawing, and
 * copy_to_window then places the block's top-left part at a window position, clipped against the
 * window.
 */
#include "gui/memory_rendering_buffer.h"

#include <algorithm>

namespace diviva {

MemoryRenderingBuffer::MemoryRenderingBuffer(PixelImage& window, Size tile)
    : window_(window), tile_(tile),
      pixels_(static_cast<std::size_t>(tile.width) * static_cast<std::size_t>(tile.height), 0u) {}

DrawTarget MemoryRenderingBuffer::use_target() {
    return {pixels_.data(), tile_.width, tile_.width, tile_.height};
}

void MemoryRenderingBuffer::copy_to_window(Point at, Size size) {
    ++copies_;
    // At most one tile is copied: a size of 200 by 50 with a 128 tile copies 128 by 50.
    const int w = std::min(size.width, tile_.width), h = std::min(size.height, tile_.height);
    for (int y = 0; y < h; ++y) {
        const int wy = at.y + y;
        // Rows and columns outside the window are skipped one by one, so a tile that hangs over an
        // edge or starts at a negative position still copies its visible part.
        if (wy < 0 || wy >= window_.size.height) continue;
        for (int x = 0; x < w; ++x) {
            const int wx = at.x + x;
            if (wx < 0 || wx >= window_.size.width) continue;
            window_.pixels[static_cast<std::size_t>(wy) *
                               static_cast<std::size_t>(window_.size.width) +
                           static_cast<std::size_t>(wx)] =
                pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(tile_.width) +
                        static_cast<std::size_t>(x)];
        }
    }
}

} // namespace diviva
