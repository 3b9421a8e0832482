#pragma once

namespace diviva {

// What a listener can be attached to: a control, or another listener that passes its events
// on. Listeners that need the control's own operations ask for them by type.
class EventSourceInterface {
public:
    virtual ~EventSourceInterface() = default;
};

} // namespace diviva
