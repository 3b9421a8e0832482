#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wine_test {

// Real input and real pixels: SendInput for the mouse and keyboard, the screen read back.

// A host's editor frame: a plain top-level window, shown and in front, whose client area is
// width x height; null when it cannot be made.
HWND create_frame(int width, int height, const char* title);

// Dispatches whatever arrives for `ms` milliseconds (keys translated into characters).
void pump(int ms);
// Absolute mouse move to a screen point.
void move_to(POINT p);
// Left (or another) button down or up at the cursor.
void button(DWORD flag);
void click(POINT p, DWORD down = MOUSEEVENTF_LEFTDOWN, DWORD up = MOUSEEVENTF_LEFTUP);
void key(WORD vk, bool down);
void press(WORD vk);
void type(const std::string& text);

POINT cursor();
bool cursor_showing();

// The screen's pixels in a rectangle, 0x00RRGGBB, row after row.
struct Capture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[y * width + x]; }
};
Capture capture_screen(const RECT& r);
// Writes the capture as an 8-bit RGB PNG; false when the file cannot be written.
bool write_png(const Capture& image, const std::string& path);

} // namespace wine_test
