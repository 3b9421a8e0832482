#pragma once

#include "gui/memory_rendering_buffer.h"
#include "gui/window_interface.h"

#include <map>
#include <vector>

namespace diviva {

class MenuList;

// A window without a screen: the same trees, tiles, timers and capture as a platform window,
// its pixels in memory. Input and timer ticks are injected; repaint requests collect until
// paint(). It draws and drives an editor on any machine, tests first.
namespace detail {
// Built before the window base, which hands the buffer a reference to the image.
struct OffscreenImage {
    PixelImage image_;
};
} // namespace detail

class OffscreenWindow : private detail::OffscreenImage, public WindowInterface {
public:
    explicit OffscreenWindow(Size size);

    int handle_message(MessageInterface& message) override;
    int open_platform(void* parent) override;
    void close_platform() override;
    void update_size() override;

    bool is_open() const { return open_; }
    // Repaints what was invalidated since the last paint.
    void paint();
    const std::vector<Box>& get_pending() const { return pending_; }
    const PixelImage& get_image() const { return image_; }
    MemoryRenderingBuffer& use_buffer() {
        return static_cast<MemoryRenderingBuffer&>(use_rendering_buffer());
    }

    // Input as the platform would deliver it.
    int click(Point p, int buttons, int modifiers = 0);
    int move(Point p);
    // A wheel turned over a point, by whole notches (positive away from the user).
    int wheel(Point p, int notches, int modifiers = 0);
    int tick(int timer_id, double time) { return deliver_timer(timer_id, time); }
    // The platform timers running, by id, with their periods in milliseconds.
    const std::map<int, int>& get_timer_periods() const { return periods_; }
    MenuList* get_menu() const { return menu_; }

private:
    bool open_ = false;
    std::vector<Box> pending_;
    std::map<int, int> periods_;
    MenuList* menu_ = nullptr;
};

} // namespace diviva
