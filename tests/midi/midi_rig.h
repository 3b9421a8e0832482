#pragma once

#include "dsp/algo.h"
#include "framework/plugin_cmd_interface.h"
#include "midi/midi_dev_sel_dispatcher.h"
#include "midi/midi_mgr.h"
#include "midi/vst2_midi_dev_sel_comp.h"
#include "support/algo_rig.h"
#include "sys/persistent_key_list.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace testing_support {

// Records parameter commands and applies them, as the plug-in would.
struct RecordingCmd : zevu::PluginCmdInterface {
    struct Change {
        int index;
        float value;
        int priority;
    };
    zevu::DspInterface* algo = nullptr;
    std::vector<Change> changes;

    bool can_change_param(int, int) override { return true; }
    bool claim_param(int, int) override { return true; }
    void release_param(int, int) override {}
    bool change_param(int index, float value, int priority) override {
        changes.push_back({index, value, priority});
        algo->use_param(index)->change_normalized(value);
        return true;
    }
    bool change_param_automated(int index, float value, int priority) override {
        return change_param(index, value, priority);
    }
    void apply_program(const zevu::ProgramSlot&, int, bool, bool) override {}
};

using Packet = std::array<int, 4>;

// The MIDI side of a plug-in built as the host binding builds it, with the host's MIDI stream
// as input and output; what the plug-in hands the host is kept per block.
struct MidiRig {
    FakeHost host;
    Algo algo;
    zevu::MidiMgr midi;
    zevu::MidiDevSelDispatcher dispatcher;
    zevu::Vst2MidiDevSelComp vst;
    RecordingCmd cmd;
    vst2::AEffect effect{};
    std::vector<std::vector<Packet>> handed;
    std::intptr_t host_answer = 1;

    explicit MidiRig(int nrpn_mode = 0, zevu::MidiDevSelCompInterface* ports = nullptr) {
        host.midi = &midi;
        algo.set_host(&host);
        cmd.algo = &algo;
        midi.init(&algo, &algo, &dispatcher, &cmd);
        dispatcher.add_component(&vst);
        if (ports != nullptr) dispatcher.add_component(ports);
        effect.user = this;
        vst.set_host(&host_cb, &effect);
        algo.init();
        algo.reset_params();
        midi.set_nrpn_mode(nrpn_mode);
        midi.start();
        dispatcher.init_components();
        dispatcher.open_default(true);
    }

    static std::intptr_t VST2_CALL host_cb(vst2::AEffect* e, std::int32_t op, std::int32_t,
                                           std::intptr_t, void* ptr, float) {
        auto* rig = static_cast<MidiRig*>(e->user);
        if (op != vst2::audioMasterProcessEvents) return 0;
        const auto* events = static_cast<const vst2::VstEvents*>(ptr);
        std::vector<Packet> batch;
        // The list runs past the declared two entries: read it through a pointer.
        vst2::VstEvent* const* list = events->events;
        for (int i = 0; i < events->numEvents; ++i) {
            const auto* m = reinterpret_cast<const vst2::VstMidiEvent*>(list[i]);
            batch.push_back({static_cast<unsigned char>(m->midiData[0]),
                             static_cast<unsigned char>(m->midiData[1]),
                             static_cast<unsigned char>(m->midiData[2]),
                             static_cast<unsigned char>(m->midiData[3])});
        }
        rig->handed.push_back(batch);
        return rig->host_answer;
    }

    // Host MIDI events, 3 bytes each, as the host's event call delivers them.
    void send(std::initializer_list<std::array<int, 3>> messages, int delta = 0) {
        for (const auto& m : messages) {
            vst2::VstMidiEvent e{};
            e.type = vst2::kVstMidiType;
            e.byteSize = sizeof(e);
            e.deltaFrames = delta;
            for (int i = 0; i < 3; ++i)
                e.midiData[i] = static_cast<char>(m[static_cast<std::size_t>(i)]);
            vst.use_input().process_event(e);
        }
    }
    void cc(int controller, int value, int channel = 0) {
        send({{0xB0 | channel, controller, value}});
    }
    // Packets gathered since the last block start, as the host receives them at the next.
    std::vector<Packet> next_block() {
        const std::size_t before = handed.size();
        midi.begin_block();
        return handed.size() > before ? handed.back() : std::vector<Packet>{};
    }
    // The auto-bind mode lives in the per-user store; the manager reads it there.
    void use_autobind_mode(int mode) {
        sys::PersistentKeyList("Veltrax/Moxidel", true)
            .write_value("Autobind Mode", std::to_string(mode));
        midi.load_options("Moxidel");
    }
    float normalized(int index) { return algo.use_param(index)->get_normalized(); }
    int index_of(const std::string& name) {
        for (int i = 0; i < algo.get_nbr_params(); ++i)
            if (name_of(*algo.use_param(i)) == name) return i;
        return -1;
    }
};

} // namespace testing_support
