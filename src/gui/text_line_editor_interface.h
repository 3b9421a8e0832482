#pragma once

#include <string>

namespace diviva {

class MessageHandlerInterface;
class TextInputRequest;
class WindowInterface;

// One line of in-place text entry over a text box. At most one edit is open per window; it
// ends confirmed or cancelled, and the control that asked receives the text either way.
class TextLineEditorInterface {
public:
    explicit TextLineEditorInterface(WindowInterface& window) : window_(window) {}
    virtual ~TextLineEditorInterface() = default;
    TextLineEditorInterface(const TextLineEditorInterface&) = delete;
    TextLineEditorInterface& operator=(const TextLineEditorInterface&) = delete;

    // GUI thread; allocates. Opens an edit for the request; 0, or -1 when none could be shown.
    // An edit still open must be stopped first.
    int start(TextInputRequest& request);
    // GUI thread; may allocate. Ends the open edit, `accepted` telling whether its text counts,
    // and sends the requester its TextInputFinished. -1 when no edit was open.
    int stop(bool accepted);

    // GUI thread; no allocation.
    bool is_active() const { return active_; }
    const std::string& get_text() const { return text_; }
    bool is_accepted() const { return accepted_; }
    MessageHandlerInterface* get_requester() const { return requester_; }

protected:
    // GUI thread; allocates. Shows the platform's edit field with `text_`; 0 or -1.
    virtual int start_platform(TextInputRequest& request) = 0;
    // GUI thread. Takes the field down, leaving its final text in `text_`; 0 or -1.
    virtual int stop_platform() = 0;

    WindowInterface& window_;
    MessageHandlerInterface* requester_ = nullptr;
    std::string text_;
    bool accepted_ = false;
    bool active_ = false;
};

} // namespace diviva
