#pragma once

namespace diviva {

class MessageInterface;

// What every node, control and window is.
class MessageHandlerInterface {
public:
    virtual ~MessageHandlerInterface() = default;
    // 0 handled; -1 not for this handler, or failed.
    virtual int handle_message(MessageInterface& message) = 0;
};

} // namespace diviva
