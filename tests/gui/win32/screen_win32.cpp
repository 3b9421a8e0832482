/*
 * Drives the desktop with real input and reads the result back. pump dispatches the thread's
 * messages for a while, the mouse and key helpers feed SendInput, and capture_screen copies screen
 * pixels into a Capture. The input helpers pump between steps, so the target window has handled
 * one event before the next arrives. write_png turns a capture into a PNG file without a
 * compression library, using stored deflate blocks, an Adler-32 trailer and a CRC-32 per chunk.
 * create_frame registers its window class once and makes the host frame the tests open their
 * windows in.
 */
#include "screen_win32.h"

#include <algorithm>
#include <cstdio>

namespace wine_test {

// Runs at least one round, even for ms 0. The end time is compared by signed difference, so
// GetTickCount wrapping does not end the loop early or late. Sleep(5) keeps the loop from
// spinning.
void pump(int ms) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    do {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        Sleep(5);
    } while (static_cast<int>(end - GetTickCount()) > 0);
}

namespace {
// Frames do nothing of their own; default processing gives them moving, sizing and closing.
LRESULT CALLBACK frame_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcA(hwnd, message, wparam, lparam);
}
} // namespace

HWND create_frame(int width, int height, const char* title) {
    // registered stays false if RegisterClassA fails, so the next call tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA c{};
        c.lpfnWndProc = &frame_proc;
        c.hInstance = GetModuleHandleA(nullptr);
        c.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        c.lpszClassName = "MoxidelTestFrame";
        registered = RegisterClassA(&c) != 0;
    }
    // AdjustWindowRect grows the rectangle by the borders and caption, so the client area comes
    // out as width x height.
    RECT r{0, 0, width, height};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    HWND frame = CreateWindowExA(0, "MoxidelTestFrame", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                                 40, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(frame);
    return frame;
}

namespace {
void send(INPUT in) {
    SendInput(1, &in, sizeof in);
}
} // namespace

void move_to(POINT p) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Normalised 0..65535 over the screen, rounded to the pixel's centre.
    in.mi.dx = static_cast<LONG>((static_cast<long long>(p.x) * 65536 + 32768) / w);
    // The y coordinate is scaled the same way as x. For example, x 512 on a 1024-wide screen gives
    // (512*65536+32768)/1024 = 32800. The 64-bit product keeps large coordinates from overflowing.
    in.mi.dy = static_cast<LONG>((static_cast<long long>(p.y) * 65536 + 32768) / h);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    send(in);
}

// Sent without coordinates or MOUSEEVENTF_MOVE, so the press or release happens wherever the
// cursor already is.
void button(DWORD flag) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flag;
    send(in);
}

// Pumps after the move, the press and the release, so the window sees the move before the press.
// One test relies on two calls landing within the double-click time.
void click(POINT p, DWORD down, DWORD up) {
    move_to(p);
    pump(30);
    button(down);
    pump(20);
    button(up);
    pump(40);
}

void key(WORD vk, bool down) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    // The scan code is filled in alongside the virtual key.
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    send(in);
}

void press(WORD vk) {
    key(vk, true);
    key(vk, false);
    // Both events are sent before pumping, so the window receives down and up together as one
    // press.
    pump(30);
}

void type(const std::string& text) {
    for (char c : text) {
        // Only the low byte, the virtual key, is kept, and the shift state in the high byte is
        // dropped. Typed text must therefore need no shift, like the digits and lowercase letters
        // the tests use.
        const SHORT vk = VkKeyScanA(c);
        press(static_cast<WORD>(vk & 0xFF));
    }
}

POINT cursor() {
    POINT p{};
    GetCursorPos(&p);
    return p;
}

bool cursor_showing() {
    CURSORINFO info{};
    info.cbSize = sizeof info;
    GetCursorInfo(&info);
    return (info.flags & CURSOR_SHOWING) != 0;
}

Capture capture_screen(const RECT& r) {
    Capture image;
    image.width = r.right - r.left;
    image.height = r.bottom - r.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    // A negative height makes the DIB top-down, so row 0 of bits is the top row of r and at(x, y)
    // needs no flipping.
    info.bmiHeader.biHeight = -image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, image.width, image.height, screen, r.left, r.top, SRCCOPY);
    // Makes sure the BitBlt has finished before bits is read.
    GdiFlush();
    const auto* px = static_cast<const std::uint32_t*>(bits);
    image.pixels.assign(px, px + image.width * image.height);
    // Clearing the top byte lets pixels compare equal to plain 0x00RRGGBB values.
    for (std::uint32_t& p : image.pixels)
        p &= 0xFFFFFF;
    // The old bitmap is selected back before the DC and bitmap are freed. image.pixels already
    // holds its own copy.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
    return image;
}

namespace {

// Bitwise CRC-32 as PNG chunks need it: inverted before and after, eight shifts per byte. The mask
// 0u - (crc & 1u) is all ones only when the low bit is set, so the polynomial is XORed in without
// a branch.
std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Big-endian, the order PNG uses for lengths and dimensions.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> s));
}

// A PNG chunk is the data length, then type and data, then a CRC over type and data only. That is
// why body is built apart from the length.
void chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(body.data(), body.size()));
}

} // namespace

bool write_png(const Capture& image, const std::string& path) {
    // Filter byte 0 and RGB per row, in stored (uncompressed) deflate blocks.
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.at(x, y);
            raw.push_back(static_cast<std::uint8_t>(p >> 16));
            raw.push_back(static_cast<std::uint8_t>(p >> 8));
            raw.push_back(static_cast<std::uint8_t>(p));
        }
    }
    // zlib header for deflate with no preset dictionary. 0x7801 is 30721 = 31 x 991, as the header
    // check requires.
    std::vector<std::uint8_t> z{0x78, 0x01};
    std::size_t at = 0;
    do {
        // A stored block holds at most 65535 bytes, so raw is cut into pieces. The do loop still
        // writes one final block when raw is empty.
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        // The first byte is 1 only on the last block, with block type stored. Then come LEN and
        // its complement NLEN, both little-endian. For n = 600 the bytes are 0x58 0x02 0xA7 0xFD.
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 of the uncompressed rows, modulus 65521, written big-endian to close the zlib
    // stream.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);

    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(image.width));
    put32(header, static_cast<std::uint32_t>(image.height));
    // Bit depth 8, colour type 2 (RGB), then compression, filter and interlace methods, all 0.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    // PNG signature.
    std::vector<std::uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", z);
    chunk(file, "IEND", {});
    // The file is built whole in memory and written in one call. A short write or a failed close
    // returns false.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace wine_test
