/*
 * Keeps the state of a window's single open edit around the platform hooks: start records the
 * request's text and requester before start_platform shows them, and stop takes the field down and
 * passes the final text and accepted flag to the window.
 */
#include "gui/text_line_editor_interface.h"

#include "gui/messages.h"
#include "gui/window_interface.h"

namespace diviva {

int TextLineEditorInterface::start(TextInputRequest& request) {
    if (active_) return -1;
    text_ = request.text;
    requester_ = request.sender;
    accepted_ = false;
    if (start_platform(request) != 0) {
        // Nothing stays recorded as open, so a later start can try again.
        requester_ = nullptr;
        return -1;
    }
    active_ = true;
    window_.begin_text_input(requester_, text_);
    return 0;
}

int TextLineEditorInterface::stop(bool accepted) {
    if (!active_) return -1;
    accepted_ = accepted;
    const int result = stop_platform();
    active_ = false;
    requester_ = nullptr;
    window_.set_input_text(text_);
    if (window_.get_control_root() != nullptr)
        window_.finish_text_input(accepted_);
    else
        window_.begin_text_input(nullptr, {}); // nobody left to tell
    return result;
}

} // namespace diviva
