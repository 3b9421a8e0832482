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
// interface itself.
class HostDspInterface {
public:
    virtual ~HostDspInterface() = default;

    virtual double get_num_property(const char* name) = 0;
    virtual void get_tempo_info(TempoInfo& info) = 0;
    virtual bool is_input_connected(int bus, int channel) = 0;
    virtual bool is_output_connected(int bus, int channel) = 0;
    virtual MidiMapSetupInterface* use_midi_mgr() = 0;
};

} // namespace zevu
