/*
 * Answers the algorithm's host queries by forwarding them through the plug-in's host callback.
 * Tempo comes from audioMasterGetTime, and quantization and pin connection come from their own
 * opcodes. Each method still answers when no plug-in is set: zero, null or, for connections, true.
 */
#include "host/host_dsp_vst2_win.h"

#include "host/vst2_plugin.h"

#include <cstring>

namespace zevu {

namespace {

// Reads the host callback's integer return as a pointer to its time record. The filter names the
// fields asked for. Null without a plug-in, or when the host gives no record.
const vst2::VstTimeInfo* time_info(Vst2Plugin* plugin, std::int32_t filter) {
    if (plugin == nullptr) return nullptr;
    return reinterpret_cast<const vst2::VstTimeInfo*>(
        plugin->call_host(vst2::audioMasterGetTime, 0, filter));
}

} // namespace

double HostDspVst2Win::get_num_property(const char* name) {
    if (name == nullptr || plugin_ == nullptr) return 0.0;
    if (std::strcmp(name, "can_tempo") == 0) {
        const vst2::VstTimeInfo* t = time_info(plugin_, vst2::kVstTempoValid);
        return t != nullptr && (t->flags & vst2::kVstTempoValid) ? 1.0 : 0.0;
    }
    if (std::strcmp(name, "param_quantization") == 0) {
        const auto q = plugin_->call_host(vst2::audioMasterGetParameterQuantization);
        // The host reports a step count. For example 4 gives 0.25, while 0 or 1 gives 0.
        return q > 1 ? 1.0 / static_cast<double>(q) : 0.0;
    }
    return 0.0;
}

void HostDspVst2Win::get_tempo_info(TempoInfo& info) {
    // Tempo is asked for only when the caller wants it. Without a time record, no_time_info is set
    // and tempo_wanted is cleared. When the tempo flag is missing, tempo_wanted is cleared so the
    // caller knows info.tempo was not written.
    const vst2::VstTimeInfo* t = time_info(plugin_, info.tempo_wanted ? vst2::kVstTempoValid : 0);
    if (t == nullptr) {
        info.no_time_info = true;
        info.tempo_wanted = false;
        return;
    }
    info.no_time_info = false;
    if (!info.tempo_wanted) return;
    if (t->flags & vst2::kVstTempoValid)
        info.tempo = t->tempo;
    else
        info.tempo_wanted = false;
}

bool HostDspVst2Win::connected(bool input, int bus, int channel) {
    if (plugin_ == nullptr) return true;
    const int pin = plugin_->host_channel(input, bus, channel);
    // A channel that the bus map routes to no host pin counts as not connected.
    if (pin < 0) return false;
    // Hosts answer 0 for a connected pin, and hosts that do not know the question answer 0 too.
    return plugin_->call_host(vst2::audioMasterPinConnected, pin, input ? 0 : 1) == 0;
}

bool HostDspVst2Win::is_input_connected(int bus, int channel) {
    return connected(true, bus, channel);
}
bool HostDspVst2Win::is_output_connected(int bus, int channel) {
    return connected(false, bus, channel);
}

MidiMgr* HostDspVst2Win::use_midi_mgr() {
    return plugin_ != nullptr ? plugin_->use_midi_mgr() : nullptr;
}

} // namespace zevu
