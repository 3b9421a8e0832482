#pragma once

namespace zevu {

class NormalizedParamInterface;

// What the registry and the host need of an LFO unit reachable as a meta control (index 121
// and above). The units themselves belong to the algorithm.
class MetaControlInterface {
public:
    // Shutdown: with the algorithm that owns the unit.
    virtual ~MetaControlInterface() = default;

    // Any thread, audio included; wait-free: positions the phase (fraction of a period, 0..1)
    // at the next control block.
    virtual void set_phase(float x) = 0;
    // Audio thread (tempo resync), or start-up before processing: re-times the unit from its
    // period parameter and the tempo; no allocation, never blocks.
    virtual void update_period() = 0;
    // Any thread, wait-free: the modulated parameter; not owned by the caller.
    virtual NormalizedParamInterface* use_main() const = 0;
};

} // namespace zevu
