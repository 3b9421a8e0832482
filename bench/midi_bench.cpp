// What MIDI costs the thread that delivers it: one controller message from the host's event
// list to a parameter change, and one parameter echoed as controllers.
#include "dsp/algo.h"
#include "framework/host_dsp_interface.h"
#include "framework/plugin_cmd_interface.h"
#include "midi/midi_dev_sel_dispatcher.h"
#include "midi/midi_mgr.h"
#include "midi/vst2_midi_dev_sel_comp.h"

#include <benchmark/benchmark.h>

namespace {

// Host stub that reports no tempo information and every bus as connected. It hands out the MIDI
// manager that Rig stores in `midi`.
struct Host : zevu::HostDspInterface {
    zevu::MidiMgr* midi = nullptr;
    double get_num_property(const char*) override { return 0.0; }
    void get_tempo_info(zevu::TempoInfo& info) override { info.no_time_info = true; }
    bool is_input_connected(int, int) override { return true; }
    bool is_output_connected(int, int) override { return true; }
    zevu::MidiMgr* use_midi_mgr() override { return midi; }
};

// Changes parameters as the plug-in does, minus the priority clock.
struct Cmd : zevu::PluginCmdInterface {
    zevu::DspInterface* algo = nullptr;
    bool can_change_param(int, int) override { return true; }
    bool claim_param(int, int) override { return true; }
    void release_param(int, int) override {}
    // Writes the normalized value straight to the algorithm's parameter, so `algo` must be set
    // before any change arrives.
    bool change_param(int i, float v, int) override {
        algo->use_param(i)->change_normalized(v);
        return true;
    }
    bool change_param_automated(int i, float v, int p) override { return change_param(i, v, p); }
    void apply_program(const zevu::ProgramSlot&, int, bool, bool) override {}
};

// Host callback for the VST 2 MIDI component; it answers 1 to every opcode.
std::intptr_t VST2_CALL host_cb(vst2::AEffect*, std::int32_t, std::int32_t, std::intptr_t, void*,
                                float) {
    return 1;
}

struct Rig {
    Host host;
    Algo algo;
    zevu::MidiMgr midi;
    zevu::MidiDevSelDispatcher dispatcher;
    zevu::Vst2MidiDevSelComp vst;
    Cmd cmd;
    vst2::AEffect effect{};
    // The pointers are wired before any init or start call. For example, cmd.algo is dereferenced
    // by change_param, so it is set before midi.start.
    Rig() {
        host.midi = &midi;
        algo.set_host(&host);
        cmd.algo = &algo;
        midi.init(&algo, &algo, &dispatcher, &cmd);
        dispatcher.add_component(&vst);
        vst.set_host(&host_cb, &effect);
        algo.init();
        algo.reset_params();
        midi.start();
        dispatcher.init_components();
        dispatcher.open_default(true);
        // The arguments match the numbers the benchmark uses: the loop sends controller 7, and
        // parameter 2 is read after it.
        midi.bind(2, 7, 0);
    }
};

vst2::VstMidiEvent event(int s, int d1, int d2) {
    vst2::VstMidiEvent e{};
    e.type = vst2::kVstMidiType;
    e.byteSize = sizeof(e);
    // The casts keep the bit pattern, so status 0xB0 (control change on the first channel) is
    // stored even where char is signed.
    e.midiData[0] = static_cast<char>(s);
    e.midiData[1] = static_cast<char>(d1);
    e.midiData[2] = static_cast<char>(d2);
    return e;
}

void BM_ControlChangeToParameter(benchmark::State& state) {
    Rig rig;
    int v = 0;
    for (auto _ : state) {
        // Masking keeps the controller value in 0..127 while it changes on each iteration; for
        // example, v = 130 sends 2.
        const vst2::VstMidiEvent e = event(0xB0, 7, v++ & 127);
        rig.vst.use_input().process_event(e);
    }
    // Read after the loop so that the parameter writes count as used.
    benchmark::DoNotOptimize(rig.algo.use_param(2)->get_normalized());
}
BENCHMARK(BM_ControlChangeToParameter);

void BM_EchoAsNrpn(benchmark::State& state) {
    Rig rig;
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rig.midi.echo_param(0, 5, 0.5f));
        // The buffer holds 1024 events: hand it over before it fills.
        if (++n % 200 == 0) rig.midi.begin_block();
    }
}
BENCHMARK(BM_EchoAsNrpn);

} // namespace
