#pragma once

#include "gui/rendering_buffer_interface.h"

#include <windows.h>

#include <cstdint>

namespace diviva {

// The tile every paint draws into: a small top-down 32-bit bitmap section, copied to the
// window's paint device context tile by tile.
class RenderingBufferWin32 : public RenderingBufferInterface {
public:
    static constexpr int TileSize = 128;

    RenderingBufferWin32() = default;
    ~RenderingBufferWin32() override;
    RenderingBufferWin32(const RenderingBufferWin32&) = delete;
    RenderingBufferWin32& operator=(const RenderingBufferWin32&) = delete;

    // GUI thread; allocates the bitmap section once. False when the system refuses it.
    bool set_window(HWND hwnd);
    // GUI thread; no allocation. The device context of the paint in progress, or null.
    void set_paint_dc(HDC dc) { paint_dc_ = dc; }

    // GUI thread; no allocation.
    Size get_tile_size() const override { return {TileSize, TileSize}; }
    // GUI thread; no allocation. Empty (null pixels) before set_window succeeded.
    DrawTarget use_target() override;
    // GUI thread; no allocation beyond a transient memory device context. Does nothing
    // outside a paint.
    void copy_to_window(Point at, Size size) override;

    // GUI thread; no allocation. Tiles copied to the window so far.
    int get_copy_count() const { return copies_; }

private:
    HWND hwnd_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    HDC paint_dc_ = nullptr;
    int copies_ = 0;
};

} // namespace diviva
