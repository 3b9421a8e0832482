#pragma once

namespace zevu {

class MidiMapSetupInterface;

// What the host reports about time: the caller says whether it wants the tempo; the adapter
// answers whether the host gave time information at all and the tempo when valid.
struct TempoInfo {
    bool tempo_wanted = true;
    bool no_time_info = true;
    double tempo = 0.0;
};

// The algorithm's way to the host: tempo, pin connections and capabilities, never the host
// interface itself. Each call may call into the host, which answers on the caller's thread.
class HostDspInterface {
public:
    // Shutdown: the plug-in object owns the adapter and deletes it after the algorithm.
    virtual ~HostDspInterface() = default;

    // Start-up, or host thread on resume, suspend and rate change; asks the host; no allocation.
    virtual double get_num_property(const char* name) = 0;
    // Audio thread, once per block; asks the host (audioMasterGetTime); no allocation.
    virtual void get_tempo_info(TempoInfo& info) = 0;
    // Audio thread; asks the host (audioMasterPinConnected); no allocation.
    virtual bool is_input_connected(int bus, int channel) = 0;
    // Audio thread, once per block; asks the host (audioMasterPinConnected); no allocation.
    virtual bool is_output_connected(int bus, int channel) = 0;
    // Start-up (the algorithm's init): the MIDI manager, not owned; null without MIDI.
    virtual MidiMapSetupInterface* use_midi_mgr() = 0;
};

} // namespace zevu
