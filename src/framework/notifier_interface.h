#pragma once

namespace zevu {

class NotifierInterface;

// The listener side of the one-listener change notification. notify may run on any thread
// that changes a value, so implementations only mark work to do: no blocking, no allocation.
class NotifiedInterface {
public:
    virtual ~NotifiedInterface() = default;
    virtual void notify(NotifierInterface* source) = 0;
};

// Something that announces its changes to exactly one listener, wired once by the owner.
class NotifierInterface {
public:
    virtual ~NotifierInterface() = default;

    NotifiedInterface* listener = nullptr;

protected:
    void notify_listener() {
        if (listener != nullptr) listener->notify(this);
    }
};

} // namespace zevu
