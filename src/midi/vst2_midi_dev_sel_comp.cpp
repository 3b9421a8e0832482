/*
 * Connects the host's MIDI stream to the manager through one fixed input and one fixed output
 * device. init hands both devices the manager found through the owner and resets them; enumeration
 * names one device each; creation returns the member devices for index 0 only. Output packets
 * reach the host through send_events.
 */
#include "midi/vst2_midi_dev_sel_comp.h"

#include "midi/midi_dev_sel_dispatcher.h"

namespace zevu {

bool Vst2Component::send_events(vst2::VstEvents* events) {
    if (host_ == nullptr) return false;
    // The host callback is called with the process-events opcode and the event list. Only the
    // answer 1 counts as taken.
    return host_(effect_, vst2::audioMasterProcessEvents, 0, 0, events, 0.0f) == 1;
}

// The output keeps this object as its component, so that its packets go out through send_events.
Vst2MidiDevSelComp::Vst2MidiDevSelComp() : output_(this) {}

int Vst2MidiDevSelComp::init() {
    // Without an owner, both devices get a null manager. The output then uses the old (N)RPN
    // order.
    MidiMgr* manager = owner_ != nullptr ? owner_->get_owner() : nullptr;
    input_.set_owner(manager);
    output_.set_owner(manager);
    input_.reset();
    output_.reset();
    return 0;
}

int Vst2MidiDevSelComp::enumerate_inputs() {
    if (owner_ != nullptr) owner_->add_input_name(InputName);
    return 0;
}

int Vst2MidiDevSelComp::enumerate_outputs() {
    if (owner_ != nullptr) owner_->add_output_name(OutputName);
    return 0;
}

MidiInInterface* Vst2MidiDevSelComp::create_input(int local_index) {
    // There is one input only; any other index gives null.
    return local_index == 0 ? &input_ : nullptr;
}

MidiOutInterface* Vst2MidiDevSelComp::create_output(int local_index) {
    return local_index == 0 ? &output_ : nullptr;
}

} // namespace zevu
