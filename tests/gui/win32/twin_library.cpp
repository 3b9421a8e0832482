// A library holding its own copy of the toolkit's window code, loaded twice by the window tests
// under two file names: each copy opens one small window that paints one colour and counts the
// clicks and timer ticks it gets.
#include "gui/background_item.h"
#include "gui/control_interface.h"
#include "gui/ctrl_group_item.h"
#include "gui/messages.h"
#include "gui/pic_data_interface.h"
#include "gui/picture.h"
#include "gui/sp_tree_split.h"
#include "gui/win32/timer_table_win32.h"
#include "gui/win32/window_win32.h"

#include <windows.h>

#include <memory>

using namespace diviva;

namespace {

class Solid : public PicDataInterface {
public:
    Solid(Size size, std::uint32_t colour) : PicDataInterface(size), colour_(colour) {}
    void draw(const Box& box, const DrawTarget& target, const Box&) const override {
        const Box part = intersect(box, {0, 0, get_size().width, get_size().height});
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x)
                target.pixels[(y - box.top) * target.row_width + (x - box.left)] = colour_;
    }

private:
    std::uint32_t colour_;
};

// Covers the whole window: every click lands here, every tick of its timer is counted.
class Counter : public ControlInterface {
public:
    int on_mouse_click(MouseClick& m) override {
        if (m.buttons != 0) ++clicks;
        return 0;
    }
    int on_notify(Notify&) override {
        ++ticks;
        return 0;
    }
    int clicks = 0, ticks = 0;
};

constexpr Size TwinSize{100, 60};

struct Twin {
    explicit Twin(std::uint32_t colour) : solid(TwinSize, colour) {
        picture.set_picture(&solid);
        panel.set_picture(&picture);
        background.add_child(&panel, TwinSize.width);
        background.set_position({0, 0});
        counter.set_bbox({0, 0, TwinSize.width, TwinSize.height});
        counter.set_rel_position({0, 0});
        group.add_control(&counter);
        controls.add_child(&group, TwinSize.width);
        controls.set_position({0, 0});
        window.set_background_root(&background);
        window.set_control_root(&controls);
    }
    Solid solid;
    Picture picture;
    BackgroundItem panel;
    BackgroundSplit background;
    Counter counter;
    CtrlGroupItem group;
    CtrlGroupSplit controls;
    WindowWin32 window{TwinSize};
    HWND holder = nullptr;
};

std::unique_ptr<Twin> twin;

} // namespace

extern "C" {

// Opens this copy's window at (x, y) in `parent`, painted in `colour` (0x00RRGGBB); 0 or -1.
__declspec(dllexport) int twin_open(HWND parent, int x, int y, unsigned colour) {
    if (twin) return -1;
    twin = std::make_unique<Twin>(colour);
    twin->holder = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, y, TwinSize.width,
                                   TwinSize.height, parent, nullptr, nullptr, nullptr);
    if (twin->holder == nullptr || twin->window.open(twin->holder) != 0) {
        twin.reset();
        return -1;
    }
    return 0;
}

__declspec(dllexport) HWND twin_hwnd() {
    return twin ? twin->window.get_hwnd() : nullptr;
}

__declspec(dllexport) const char* twin_class_name() {
    return WindowWin32::get_class_name();
}

__declspec(dllexport) int twin_clicks() {
    return twin ? twin->counter.clicks : -1;
}

__declspec(dllexport) int twin_ticks() {
    return twin ? twin->counter.ticks : -1;
}

// Starts a 20 ms timer for the window's control; its toolkit id, or -1.
__declspec(dllexport) int twin_start_timer() {
    if (!twin) return -1;
    diviva::SetTimer start(&twin->counter, 0.02f);
    return twin->counter.handle_message(start) == 0 ? start.id : -1;
}

// Records in this copy's timer table.
__declspec(dllexport) int twin_timer_records() {
    return static_cast<int>(TimerTableWin32::get_records().size());
}

__declspec(dllexport) int twin_open_count() {
    return WindowWin32::get_open_count();
}

__declspec(dllexport) void twin_close() {
    if (!twin) return;
    twin->window.close();
    DestroyWindow(twin->holder);
    twin.reset();
}

} // extern "C"
