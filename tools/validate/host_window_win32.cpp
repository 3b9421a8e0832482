/*
 * Gives the validator a Win32 top-level window for a plug-in editor to open in. open_host_window
 * registers the frame class on first use, sizes a visible frame so its client area matches the
 * editor's rectangle, and hands the HWND to HostWindowWin32, which owns it. pump drains the
 * thread's message queue for the asked time. The destructor destroys the frame, then pumps once
 * more so its destroy messages are handled.
 */
#include "host_window.h"

#include <windows.h>

namespace validate {

namespace {

LRESULT CALLBACK frame_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(w, msg, wp, lp);
}

class HostWindowWin32 final : public HostWindow {
public:
    explicit HostWindowWin32(HWND w) : window_(w) {}
    ~HostWindowWin32() override {
        DestroyWindow(window_);
        pump(20);
    }
    void* parent() const override { return window_; }
    void pump(int ms) override {
        // The difference is taken in DWORD before the signed cast, so it survives the tick counter
        // wrapping: with end at 5 and a tick of 0xFFFFFFF0 the remainder is 21, still positive.
        const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
        do {
            MSG m;
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
            Sleep(2);
        } while (static_cast<int>(end - GetTickCount()) > 0);
    }
    int children() const override {
        int count = 0;
        // Counts only direct children: GW_CHILD gives the first child and GW_HWNDNEXT walks its
        // siblings.
        for (HWND c = GetWindow(window_, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
            ++count;
        return count;
    }

private:
    HWND window_;
};

} // namespace

std::unique_ptr<HostWindow> open_host_window(int width, int height, std::string& why) {
    // The class is registered once per process; if registration fails the flag stays false and the
    // next call tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA c{};
        c.lpfnWndProc = &frame_proc;
        c.hInstance = GetModuleHandleA(nullptr);
        c.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        c.lpszClassName = "MoxidelValidateFrame";
        registered = RegisterClassA(&c) != 0;
    }
    RECT r{0, 0, width, height};
    // The rectangle grows by the frame and caption, so the client area, where the editor opens, is
    // exactly width by height.
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    HWND w = CreateWindowExA(
        0, "MoxidelValidateFrame", "moxidel-validate", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
        r.right - r.left, r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (w == nullptr) {
        why = "cannot create a window (error " + std::to_string(GetLastError()) + "; no display?)";
        return nullptr;
    }
    return std::make_unique<HostWindowWin32>(w);
}

} // namespace validate
