#pragma once

#include "gui/geometry.h"
#include "gui/message_handler_interface.h"
#include "gui/rendering_buffer_interface.h"

#include <map>
#include <memory>
#include <string>

namespace diviva {

class BackgroundNodeInterface;
class CtrlGroupNodeInterface;
class MessageDown;

// The window as the toolkit sees it, whatever platform shows it: two layout trees over the
// content area, tiled redraws through a fixed-size buffer, and the records of timers, mouse
// capture and text input that the platform part keeps on the trees' behalf.
class WindowInterface : public MessageHandlerInterface {
public:
    WindowInterface(Size size, std::unique_ptr<RenderingBufferInterface> buffer);
    ~WindowInterface() override;

    // The platform's treatment of up-messages.
    int handle_message(MessageInterface& message) override = 0;
    virtual int open_platform(void* parent) = 0;
    virtual void close_platform() = 0;
    virtual void update_size() {}

    void set_background_root(BackgroundNodeInterface* root);
    void set_control_root(CtrlGroupNodeInterface* root);
    int open(void* parent);
    void close();

    void set_content_size(Size size);
    Size get_content_size() const { return content_size_; }
    void set_window_size(Size size) { window_size_ = size; }
    Size get_window_size() const { return window_size_; }
    void set_fixed_size(bool fixed) { fixed_size_ = fixed; }
    bool is_fixed_size() const { return fixed_size_; }

    // Draws the region now, tile by tile: background first, then controls.
    void redraw(const Box& region);
    // The region clipped to the content; empty when nothing of it shows.
    Box clip_to_content(const Box& region) const;

    // Capture: a new holder first tells the previous one it lost the mouse.
    void set_capture(MessageHandlerInterface* handler, int mode, Point anchor);
    void release_capture();
    MessageHandlerInterface* get_capture_handler() const { return capture_handler_; }
    int get_capture_mode() const { return capture_mode_; }
    Point get_capture_anchor() const { return capture_anchor_; }

    void add_timer(int id, MessageHandlerInterface* handler) { timers_[id] = handler; }
    int remove_timer(int id) { return timers_.erase(id) != 0 ? 0 : -1; }
    MessageHandlerInterface* find_timer(int id) const;
    // A timer tick goes straight to the handler that asked for it.
    int deliver_timer(int id, double time);

    // Mouse input goes to the capture holder, else down the control tree.
    int deliver_mouse(MessageDown& message);

    // Text input: who asked, and the text being edited.
    void begin_text_input(MessageHandlerInterface* requester, const std::string& text);
    bool is_text_input_active() const { return text_requester_ != nullptr; }
    void set_input_text(const std::string& text) { input_text_ = text; }
    void finish_text_input(bool accepted);

    RenderingBufferInterface& use_rendering_buffer() { return *rendering_buffer_; }
    BackgroundNodeInterface* get_background_root() const { return background_root_; }
    CtrlGroupNodeInterface* get_control_root() const { return control_root_; }

private:
    void show_roots(bool visible);

    bool fixed_size_ = false;
    Size content_size_;
    Size window_size_;
    std::unique_ptr<RenderingBufferInterface> rendering_buffer_;
    BackgroundNodeInterface* background_root_ = nullptr;
    CtrlGroupNodeInterface* control_root_ = nullptr;
    std::map<int, MessageHandlerInterface*> timers_;
    MessageHandlerInterface* capture_handler_ = nullptr;
    int capture_mode_ = 0;
    Point capture_anchor_{0, 0};
    MessageHandlerInterface* text_requester_ = nullptr;
    std::string input_text_;
};

} // namespace diviva
