#pragma once

#include <string>

namespace zevu {

// What the algorithm's start-up asks of the MIDI manager: its options and the default control
// map with the meta controls bound. The manager implements it; the algorithm sees no more.
class MidiMapSetupInterface {
public:
    // Shutdown: the plug-in object owns the manager.
    virtual ~MidiMapSetupInterface() = default;

    // Start-up, before processing: reads the per-user options of this plug-in (may block on
    // the store and allocate).
    virtual void load_options(const std::string& plugin_name) = 0;
    // Start-up or editor thread, may run while processing: the default map (NRPN i to parameter
    // i); no allocation, waits (spinning) for another map writer.
    virtual void reset_control_map() = 0;
    // Start-up or editor thread, may run while processing: binds controller `number` of `type`
    // (a controller-key type) to `target`; false when MIDI cannot carry it. No allocation,
    // waits (spinning) for another map writer.
    virtual bool bind(int target, int type, int number) = 0;
};

} // namespace zevu
