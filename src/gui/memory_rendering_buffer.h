#pragma once

#include "gui/rendering_buffer_interface.h"

#include <cstdint>
#include <vector>

namespace diviva {

// Window pixels kept in memory, as the screen would show them.
struct PixelImage {
    Size size;
    std::vector<std::uint32_t> pixels;

    void resize(Size s) {
        size = s;
        pixels.assign(static_cast<std::size_t>(s.width > 0 ? s.width : 0) *
                          static_cast<std::size_t>(s.height > 0 ? s.height : 0),
                      0u);
    }
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) +
                      static_cast<std::size_t>(x)];
    }
};

// A tile buffer whose copies land in a PixelImage instead of on a screen.
class MemoryRenderingBuffer : public RenderingBufferInterface {
public:
    static constexpr int TileSize = 128;

    explicit MemoryRenderingBuffer(PixelImage& window, Size tile = {TileSize, TileSize});

    Size get_tile_size() const override { return tile_; }
    DrawTarget use_target() override;
    void copy_to_window(Point at, Size size) override;
    // Tiles copied so far.
    int get_copy_count() const { return copies_; }

private:
    PixelImage& window_;
    Size tile_;
    std::vector<std::uint32_t> pixels_;
    int copies_ = 0;
};

} // namespace diviva
