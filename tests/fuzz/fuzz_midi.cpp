// MIDI byte streams as a host delivers them, into the channel states and the controller map,
// with learning armed now and then and echoes flushed between: parameters stay normalized, the
// channel state stays finite, and the map stays one key per target.
#include "fuzz_input.h"
#include "midi/midi_rig.h"

#include <cmath>

namespace {

// Stand-ins in the status byte's place (system real-time bytes carry no channel message).
constexpr std::uint8_t ArmLearning = 0xF8, NextBlock = 0xF9, Echo = 0xFA, Rebind = 0xFB;

void check_state(testing_support::MidiRig& rig) {
    const int params = rig.algo.get_nbr_params();
    for (int i = 0; i < params; ++i) {
        const float v = rig.normalized(i);
        fuzzing::check(v >= 0.0f && v <= 1.0f, "parameters stay normalized");
    }
    for (int t = 0; t < params + 16; ++t) {
        const std::int32_t key = rig.midi.key_of(t);
        if (key != -1) fuzzing::check(rig.midi.target_of(key) == t, "one key per target");
    }
    for (int c = 0; c < 16; ++c) {
        const auto& state = rig.vst.use_input().use_channel(c);
        fuzzing::check(std::isfinite(state.get_bend_range()) && std::isfinite(state.get_tuning()) &&
                           std::isfinite(state.get_bend()),
                       "the channel state stays finite");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static testing_support::MidiRig rig;
    rig.midi.reset_control_map();
    rig.midi.disarm_autobind();
    rig.vst.use_input().reset();
    rig.cmd.changes.clear();
    rig.handed.clear();
    fuzzing::FuzzInput in(data, size);
    // The mode is stored in the user's settings at once: only a change is worth the write.
    const int mode = in.byte() & 1;
    if (mode != rig.midi.get_nrpn_mode()) rig.midi.set_nrpn_mode(mode);
    while (!in.empty()) {
        const std::uint8_t status = in.byte(), d1 = in.byte(), d2 = in.byte();
        switch (status) {
        case ArmLearning: rig.midi.arm_autobind(d1 | (d2 & 1) << 7); break;
        case NextBlock: rig.next_block(); break;
        case Echo: rig.midi.echo_param(d2 & 15, d1, d2 / 127.0f); break;
        case Rebind: rig.midi.bind(d1, d2, in.word() & 0x3FFF); break;
        default: rig.send({{status, d1, d2}}, in.byte() & 63); break;
        }
    }
    rig.next_block();
    check_state(rig);
    return 0;
}
