#pragma once

namespace zevu {

class NormalizedParamInterface;

// What the registry and the host need of an LFO unit reachable as a meta control (index 121
// and above). The units themselves belong to the algorithm.
class MetaControlInterface {
public:
    virtual ~MetaControlInterface() = default;

    // Any thread, no allocation, never blocks: positions the phase (fraction of a period, 0..1)
    // at the next control block.
    virtual void set_phase(float x) = 0;
    // Audio thread (tempo resync) or a thread that holds processing off: re-times the unit from
    // its period parameter and the tempo; no allocation.
    virtual void update_period() = 0;
    // Any thread: the modulated parameter; not owned by the caller.
    virtual NormalizedParamInterface* use_main() const = 0;
};

} // namespace zevu
