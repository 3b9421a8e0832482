#pragma once

namespace zevu {

class NotifierInterface;

// The listener side of the one-listener change notification. notify may run on any thread
// that changes a value, so implementations only mark work to do: no blocking, no allocation.
class NotifiedInterface {
public:
    // Shutdown: a listener outlives the notifiers wired to it.
    virtual ~NotifiedInterface() = default;
    // Any thread that changed the source, the audio thread included; only marks work to do: no
    // allocation, never blocks.
    virtual void notify(NotifierInterface* source) = 0;
};

// Something that announces its changes to exactly one listener, wired once by the owner.
class NotifierInterface {
public:
    // Owner's thread, at start-up or shutdown.
    virtual ~NotifierInterface() = default;

    // Not owned; set once at start-up (the algorithm's init) and only read afterwards.
    NotifiedInterface* listener = nullptr;

protected:
    // The thread that made the change, audio included; no allocation, never blocks.
    void notify_listener() {
        if (listener != nullptr) listener->notify(this);
    }
};

} // namespace zevu
