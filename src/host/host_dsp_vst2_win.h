#pragma once

#include "framework/host_dsp_interface.h"
#include "midi/midi_mgr.h"

namespace zevu {

class Vst2Plugin;

// The algorithm's host adapter for VST 2: tempo, pin connections and capabilities, asked of
// the host through the plug-in.
class HostDspVst2Win : public HostDspInterface {
public:
    void set_plugin(Vst2Plugin* plugin) { plugin_ = plugin; }

    double get_num_property(const char* name) override;
    void get_tempo_info(TempoInfo& info) override;
    bool is_input_connected(int bus, int channel) override;
    bool is_output_connected(int bus, int channel) override;
    MidiMgr* use_midi_mgr() override;

private:
    bool connected(bool input, int bus, int channel);

    Vst2Plugin* plugin_ = nullptr;
};

} // namespace zevu
