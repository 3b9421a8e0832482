#pragma once

#include "framework/host_dsp_interface.h"

#include <string>

namespace offline {

// The renderer as the algorithm's host: both outputs connected, and a tempo of its own when the
// command line gives one (then programs and the "Tempo" parameter follow the host, as in a
// sequencer).
class RenderHost : public zevu::HostDspInterface {
public:
    explicit RenderHost(bool supplies_tempo) : supplies_tempo_(supplies_tempo) {}

    double get_num_property(const char* name) override {
        return supplies_tempo_ && std::string(name) == "can_tempo" ? 1.0 : 0.0;
    }
    void get_tempo_info(zevu::TempoInfo& info) override { info.no_time_info = true; }
    bool is_input_connected(int, int) override { return true; }
    bool is_output_connected(int, int) override { return true; }
    zevu::MidiMapSetupInterface* use_midi_mgr() override { return nullptr; }

private:
    bool supplies_tempo_;
};

} // namespace offline
