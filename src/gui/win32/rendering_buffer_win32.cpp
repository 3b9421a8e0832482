/*
 * Keeps one 128 by 128 bitmap section as the drawing tile: set_window creates it once, use_target
 * exposes its pixels, and copy_to_window blits a drawn tile into the device context of the paint
 * in progress, so a paint draws and copies tile by tile.
 */
#include "gui/win32/rendering_buffer_win32.h"

namespace diviva {

RenderingBufferWin32::~RenderingBufferWin32() {
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

bool RenderingBufferWin32::set_window(HWND hwnd) {
    hwnd_ = hwnd;
    // Later calls only change the window; the section is kept.
    if (bitmap_ != nullptr) return true;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = TileSize;
    info.bmiHeader.biHeight = -TileSize; // top-down, as the drawing code lays rows out
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(hwnd);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(hwnd, screen);
    pixels_ = bitmap_ != nullptr ? static_cast<std::uint32_t*>(bits) : nullptr;
    return bitmap_ != nullptr;
}

DrawTarget RenderingBufferWin32::use_target() {
    // Without a section the target is empty and nothing can be drawn.
    if (pixels_ == nullptr) return {};
    return {pixels_, TileSize, TileSize, TileSize};
}

void RenderingBufferWin32::copy_to_window(Point at, Size size) {
    if (paint_dc_ == nullptr || bitmap_ == nullptr) return;
    HDC memory = CreateCompatibleDC(paint_dc_);
    if (memory == nullptr) return;
    HGDIOBJ previous = SelectObject(memory, bitmap_);
    // Only size pixels from the tile's top-left corner are copied.
    BitBlt(paint_dc_, at.x, at.y, size.width, size.height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    // The next tile is drawn straight into the section's memory: the copy must be done first.
    GdiFlush();
    ++copies_;
}

} // namespace diviva
