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
//
// Threads: everything runs on the editor thread (the one that owns the platform window), while
// audio is processed as well; nothing here is reached from the audio thread, and nothing locks.
class WindowInterface : public MessageHandlerInterface {
public:
    // Editor thread (or start-up, with the editor binding); takes the buffer; allocates.
    WindowInterface(Size size, std::unique_ptr<RenderingBufferInterface> buffer);
    // Editor thread or shutdown; the trees are not owned and stay.
    ~WindowInterface() override;

    // Editor thread: the platform's treatment of up-messages; may allocate.
    int handle_message(MessageInterface& message) override = 0;
    // Editor thread (effEditOpen): creates the platform window; allocates. 0 on success.
    virtual int open_platform(void* parent) = 0;
    // Editor thread (effEditClose): destroys the platform window; frees.
    virtual void close_platform() = 0;
    // Editor thread, after the content size changed; may allocate.
    virtual void update_size() {}
    // Editor thread (effEditIdle): handles what the platform queued for a window whose system
    // has no event loop of its own to run it (X11); may allocate. Nothing where the system
    // delivers its messages itself.
    virtual void pump_events() {}

    // Editor thread, while building; not owned.
    void set_background_root(BackgroundNodeInterface* root);
    // Editor thread, while building; not owned.
    void set_control_root(CtrlGroupNodeInterface* root);
    // Editor thread: the platform window, then both trees shown; allocates. 0 on success.
    int open(void* parent);
    // Editor thread: both trees hidden, then the platform window closed; frees.
    void close();

    // Editor thread; may allocate (update_size).
    void set_content_size(Size size);
    // Editor thread; wait-free.
    Size get_content_size() const { return content_size_; }
    // Editor thread; wait-free.
    void set_window_size(Size size) { window_size_ = size; }
    // Editor thread; wait-free.
    Size get_window_size() const { return window_size_; }
    // Editor thread; wait-free.
    void set_fixed_size(bool fixed) { fixed_size_ = fixed; }
    // Editor thread; wait-free.
    bool is_fixed_size() const { return fixed_size_; }

    // Editor thread: draws the region now, tile by tile: background first, then controls. The
    // tiling allocates nothing; the trees' drawing may.
    void redraw(const Box& region);
    // Editor thread; no allocation: the region clipped to the content; empty when nothing of it
    // shows.
    Box clip_to_content(const Box& region) const;

    // Editor thread: a new holder first tells the previous one it lost the mouse. Not owned.
    void set_capture(MessageHandlerInterface* handler, int mode, Point anchor);
    // Editor thread; wait-free.
    void release_capture();
    // Editor thread: the system took the mouse away (or the window is going): the capture ends
    // and its holder hears of it; no allocation.
    void lose_capture();
    // Editor thread; wait-free: the holder, not owned; null when none.
    MessageHandlerInterface* get_capture_handler() const { return capture_handler_; }
    // Editor thread; wait-free.
    int get_capture_mode() const { return capture_mode_; }
    // Editor thread; wait-free.
    Point get_capture_anchor() const { return capture_anchor_; }

    // Editor thread; allocates (a table entry); the handler is not owned.
    void add_timer(int id, MessageHandlerInterface* handler) { timers_[id] = handler; }
    // Editor thread; frees the table entry. 0, or -1 for an unknown id.
    int remove_timer(int id) { return timers_.erase(id) != 0 ? 0 : -1; }
    // Editor thread; no allocation: the handler, not owned; null for an unknown id.
    MessageHandlerInterface* find_timer(int id) const;
    // Editor thread: a timer tick goes straight to the handler that asked for it (which may
    // allocate).
    int deliver_timer(int id, double time);

    // Editor thread: mouse input goes to the capture holder, else down the control tree; the
    // handlers may allocate.
    int deliver_mouse(MessageDown& message);

    // Editor thread; allocates (copies the text): who asked (not owned), and the text edited.
    void begin_text_input(MessageHandlerInterface* requester, const std::string& text);
    // Editor thread; wait-free.
    bool is_text_input_active() const { return text_requester_ != nullptr; }
    // Editor thread; allocates (copies the text).
    void set_input_text(const std::string& text) { input_text_ = text; }
    // Editor thread: hands the text to the requester (which may allocate) and forgets it.
    void finish_text_input(bool accepted);

    // Editor thread; wait-free: the tile buffer, owned by the window.
    RenderingBufferInterface& use_rendering_buffer() { return *rendering_buffer_; }
    // Editor thread; wait-free: not owned; null before set_background_root.
    BackgroundNodeInterface* get_background_root() const { return background_root_; }
    // Editor thread; wait-free: not owned; null before set_control_root.
    CtrlGroupNodeInterface* get_control_root() const { return control_root_; }

private:
    void show_roots(bool visible);

    bool fixed_size_ = false;
    Size content_size_;
    Size window_size_;
    std::unique_ptr<RenderingBufferInterface> rendering_buffer_;
    BackgroundNodeInterface* background_root_ = nullptr; // not owned
    CtrlGroupNodeInterface* control_root_ = nullptr;     // not owned
    std::map<int, MessageHandlerInterface*> timers_;     // handlers not owned
    MessageHandlerInterface* capture_handler_ = nullptr; // not owned
    int capture_mode_ = 0;
    Point capture_anchor_{0, 0};
    MessageHandlerInterface* text_requester_ = nullptr; // not owned
    std::string input_text_;
};

} // namespace diviva
