#include "midi/mci_midi_dev_sel_comp_win32.h"

#include "midi/midi_dev_sel_dispatcher.h"

#include <windows.h>
// The multimedia declarations build on the types above.
#include <mmsystem.h>

namespace zevu {

MciMidiDevSelComp::~MciMidiDevSelComp() = default;

int MciMidiDevSelComp::enumerate_inputs() {
    const UINT count = midiInGetNumDevs();
    for (UINT i = 0; i < count; ++i) {
        MIDIINCAPSA caps{};
        if (midiInGetDevCapsA(i, &caps, sizeof(caps)) != MMSYSERR_NOERROR) return -1;
        if (owner_ != nullptr) owner_->add_input_name(caps.szPname);
    }
    return 0;
}

int MciMidiDevSelComp::enumerate_outputs() {
    const UINT count = midiOutGetNumDevs();
    for (UINT i = 0; i < count; ++i) {
        MIDIOUTCAPSA caps{};
        if (midiOutGetDevCapsA(i, &caps, sizeof(caps)) != MMSYSERR_NOERROR) return -1;
        if (owner_ != nullptr) owner_->add_output_name(caps.szPname);
    }
    return 0;
}

MidiInInterface* MciMidiDevSelComp::create_input(int local_index) {
    input_.reset();
    auto device = std::make_unique<MciMidiIn>(static_cast<unsigned>(local_index));
    device->set_owner(owner_ != nullptr ? owner_->get_owner() : nullptr);
    if (device->reset() != 0) return nullptr;
    input_ = std::move(device);
    return input_.get();
}

MidiOutInterface* MciMidiDevSelComp::create_output(int local_index) {
    output_.reset();
    auto device = std::make_unique<MciMidiOut>(static_cast<unsigned>(local_index));
    device->set_owner(owner_ != nullptr ? owner_->get_owner() : nullptr);
    if (device->reset() != 0) return nullptr;
    output_ = std::move(device);
    return output_.get();
}

} // namespace zevu
