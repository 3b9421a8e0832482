/*
 * Decodes incoming MIDI into per-channel state, receiver calls and parameter changes.
 * decode_message splits status into type and channel and sends control changes to
 * on_control_change. That method tracks RPN and NRPN selection and forms a controller key and
 * value. on_controller maps the key through the manager to a plug-in parameter or a meta
 * parameter.
 */
#include "midi/midi_in_cc_mixin.h"

#include "framework/controller_key.h"
#include "framework/dsp_interface.h"
#include "framework/plugin_cmd_interface.h"
#include "midi/midi_mgr.h"

namespace zevu {

int MidiInChn::reset() {
    for (int c = 0; c < ChannelCount; ++c)
        channels_[static_cast<std::size_t>(c)].reset(receiver_, c);
    return 0;
}

void MidiInCcMixin::decode_message(int status, int data1, int data2, double detune) {
    // The upper nibble is the type and the lower the channel, e.g. 0x93 is type 9 on channel 3.
    const int channel = status & 15, type = (status >> 4) & 15;
    const int d1 = data1 & 0x7F, d2 = data2 & 0x7F;
    MidiChannelState& state = use_channel(channel);
    switch (type) {
    case 8: state.note_off(d1, d2); break;
    case 9:
        // Running-status keyboards end notes with velocity 0.
        if (d2 == 0)
            state.note_off(d1, 0);
        else
            state.note_on(d1, d2, detune);
        break;
    case 10: state.poly_pressure(d1, d2); break;
    case 11: on_control_change(channel, d1, d2); break;
    case 12: state.program_change(d1); break;
    case 13: state.channel_pressure(d1); break;
    case 14: state.pitch_bend(d1, d2); break;
    // Types below 8 and type 15 skip the receiver's channel_message.
    default: return; // system messages
    }
    if (receiver_ != nullptr) receiver_->channel_message(channel, type, d1, d2);
}

void MidiInCcMixin::on_control_change(int channel, int controller, int value) {
    MidiChannelState& state = use_channel(channel);
    // A nonzero NRPN mode, with a manager, maps controllers 98 to 101 to the opposite halves of
    // the selected number.
    const bool old = manager_ == nullptr || manager_->get_nrpn_mode() == 0;
    switch (controller) {
    // The old behaviour swapped the number controllers' halves.
    case 101: old ? state.select_rpn_lsb(value) : state.select_rpn_msb(value); return;
    case 100: old ? state.select_rpn_msb(value) : state.select_rpn_lsb(value); return;
    case 99: old ? state.select_nrpn_lsb(value) : state.select_nrpn_msb(value); return;
    case 98: old ? state.select_nrpn_msb(value) : state.select_nrpn_lsb(value); return;
    default: break;
    }
    std::int32_t key = 0;
    int x = 0;
    // Data entry updates the selected RPN or NRPN first, then both halves report the whole 14-bit
    // word under the same key.
    if (controller == 6 || controller == 38) {
        if (controller == 6)
            state.data_entry_msb(value);
        else
            state.data_entry_lsb(value);
        if (state.get_selected_kind() == MidiChannelState::Rpn) {
            const int n = state.get_rpn_number();
            x = state.get_rpn_value();
            if (receiver_ != nullptr) receiver_->rpn(channel, n, x);
            key = controller_key::rpn(n);
        } else {
            const int n = state.get_nrpn_number();
            x = state.get_nrpn_value();
            if (receiver_ != nullptr) receiver_->nrpn(channel, n, x);
            key = controller_key::nrpn(n);
        }
    } else {
        key = controller_key::cc(controller);
        // Plain CC values are scaled to 14 bits, e.g. 127 becomes 16256.
        x = value * 128;
    }
    on_controller(key, x);
}

void MidiInCcMixin::on_controller(std::int32_t key, int value) {
    if (manager_ == nullptr) return;
    const MidiMgr::Mapping m = manager_->map_controller(key, value);
    if (m.target < 0) return;
    // Targets below the parameter count go through the command interface with MIDI priority;
    // higher targets are meta parameters, and without an algorithm nothing changes.
    if (algo_ != nullptr && m.target < algo_->get_nbr_params()) {
        if (PluginCmdInterface* cmd = manager_->use_cmd())
            cmd->change_param(m.target, m.value, PluginCmdInterface::PriorityMidi);
    } else if (algo_ != nullptr) {
        algo_->set_meta_param(m.target, m.value);
    }
}

} // namespace zevu
