/*
 * Keeps the platform-independent state of a window and routes toolkit messages between the
 * platform part and the two layout trees. The trees are shown only after the platform window
 * exists and are hidden before it goes. Redraws walk a region in buffer-sized tiles, passing each
 * tile through the background tree and then the control tree. Mouse input, timer ticks and
 * finished text input each go to the one handler recorded for them. The capture holder and the
 * text requester are cleared before they are told, so calls made from their handlers see the new
 * state.
 */
#include "gui/window_interface.h"

#include "gui/messages.h"
#include "gui/sp_tree_node_interface.h"

#include <algorithm>

namespace diviva {

WindowInterface::WindowInterface(Size size, std::unique_ptr<RenderingBufferInterface> buffer)
    : content_size_(size), window_size_(size), rendering_buffer_(std::move(buffer)) {}

WindowInterface::~WindowInterface() = default;

void WindowInterface::set_background_root(BackgroundNodeInterface* root) {
    background_root_ = root;
    if (root != nullptr) root->set_parent(this);
}

void WindowInterface::set_control_root(CtrlGroupNodeInterface* root) {
    control_root_ = root;
    if (root != nullptr) root->set_parent(this);
}

void WindowInterface::show_roots(bool visible) {
    ShowObject show(visible);
    // Shown: background first; hidden: controls first.
    SPTreeNodeInterface* order[2] = {background_root_, control_root_};
    if (!visible) std::swap(order[0], order[1]);
    for (SPTreeNodeInterface* root : order)
        if (root != nullptr) root->handle_message(show);
}

// The trees are shown only when open_platform returned 0; a failed open leaves them hidden and
// passes the platform's code on.
int WindowInterface::open(void* parent) {
    const int result = open_platform(parent);
    if (result != 0) return result;
    show_roots(true);
    return result;
}

void WindowInterface::close() {
    show_roots(false);
    close_platform();
}

void WindowInterface::set_content_size(Size size) {
    // Stored before update_size, which reads it to move or repaint the platform window.
    content_size_ = size;
    update_size();
}

Box WindowInterface::clip_to_content(const Box& region) const {
    return intersect(region, {0, 0, content_size_.width, content_size_.height});
}

// 64-bit counters keep a step past an edge near the 32-bit limit from overflowing. Example: region
// {0, 0, 300, 100} with 128x128 tiles gives tiles 128, 128 and 44 wide, each 100 rows tall.
void WindowInterface::redraw(const Box& region) {
    if (region.is_empty() || !rendering_buffer_) return;
    const Size tile = rendering_buffer_->get_tile_size();
    // A tile size of zero would never move the loops forward, so nothing is drawn.
    if (tile.width <= 0 || tile.height <= 0) return;
    for (std::int64_t y = region.top; y < region.bottom; y += tile.height) {
        for (std::int64_t x = region.left; x < region.right; x += tile.width) {
            const Box box{
                static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                static_cast<std::int32_t>(std::min<std::int64_t>(x + tile.width, region.right)),
                static_cast<std::int32_t>(std::min<std::int64_t>(y + tile.height, region.bottom))};
            const Size size{box.right - box.left, box.bottom - box.top};
            // Every tile reuses the buffer's one target: width and height shrink to the tile while
            // row_width keeps the buffer's stride, which is why the clearing steps by row_width.
            DrawTarget target = rendering_buffer_->use_target();
            target.width = size.width;
            target.height = size.height;
            // Whatever no tree covers shows plain, not the previous tile.
            for (std::int32_t row = 0; row < size.height; ++row)
                std::fill_n(target.pixels + static_cast<std::ptrdiff_t>(row) * target.row_width,
                            size.width, 0u);
            Redraw message(box, rendering_buffer_.get(), target);
            if (background_root_ != nullptr) background_root_->handle_message(message);
            if (control_root_ != nullptr) control_root_->handle_message(message);
            rendering_buffer_->copy_to_window({box.left, box.top}, size);
        }
    }
}

// Handing the capture to its current holder only updates mode and anchor, with no loss message.
// The previous holder is unhooked before it is told, so its handler sees no holder if it checks or
// asks again.
void WindowInterface::set_capture(MessageHandlerInterface* handler, int mode, Point anchor) {
    if (capture_handler_ != nullptr && capture_handler_ != handler) {
        MouseCaptureLost lost;
        MessageHandlerInterface* previous = capture_handler_;
        capture_handler_ = nullptr;
        previous->handle_message(lost);
    }
    capture_handler_ = handler;
    capture_mode_ = mode;
    capture_anchor_ = anchor;
}

// Clears the holder without telling it; mode 0 is the cleared state, and the anchor is left as it
// was.
void WindowInterface::release_capture() {
    capture_handler_ = nullptr;
    capture_mode_ = 0;
}

MessageHandlerInterface* WindowInterface::find_timer(int id) const {
    const auto it = timers_.find(id);
    return it != timers_.end() ? it->second : nullptr;
}

int WindowInterface::deliver_timer(int id, double time) {
    MessageHandlerInterface* handler = find_timer(id);
    if (handler == nullptr) return -1;
    Notify tick(id, time);
    return handler->handle_message(tick);
}

// While captured, every mouse message goes only to the holder, except wheels, which are dropped
// with 0. Without a capture, the result is -1 when no control tree is set.
int WindowInterface::deliver_mouse(MessageDown& message) {
    if (capture_handler_ != nullptr) {
        // A wheel turned during a drag belongs to no one: the drag has the mouse.
        if (dynamic_cast<MouseWheel*>(&message) != nullptr) return 0;
        return capture_handler_->handle_message(message);
    }
    return control_root_ != nullptr ? control_root_->handle_message(message) : -1;
}

void WindowInterface::lose_capture() {
    if (MessageHandlerInterface* holder = get_capture_handler()) {
        release_capture();
        MouseCaptureLost lost;
        holder->handle_message(lost);
    }
}

void WindowInterface::begin_text_input(MessageHandlerInterface* requester,
                                       const std::string& text) {
    text_requester_ = requester;
    input_text_ = text;
}

// Does nothing when no input is open. The requester is cleared first, so inside its handler
// is_text_input_active is false and a new begin_text_input is kept.
void WindowInterface::finish_text_input(bool accepted) {
    if (text_requester_ == nullptr) return;
    MessageHandlerInterface* requester = text_requester_;
    text_requester_ = nullptr;
    TextInputFinished done(input_text_, accepted);
    requester->handle_message(done);
}

} // namespace diviva
