/*
 * Lists the system's MIDI input and output ports through the Windows multimedia API, and opens the
 * selected port of each kind. Enumeration hands each port's product name, in system index order,
 * to the owning dispatcher's input or output list. Creating a device first drops the held one of
 * that kind, so at most one input and one output exist. The new device gets the dispatcher's
 * owner.
 */
#include "midi/mci_midi_dev_sel_comp_win32.h"

#include "midi/midi_dev_sel_dispatcher.h"

#include <windows.h>
// The multimedia declarations build on the types above.
#include <mmsystem.h>

namespace zevu {

MciMidiDevSelComp::~MciMidiDevSelComp() = default;

namespace {

// Every port's product name into one of the owner's lists; a failed query ends the list there.
template <typename Caps, typename Query>
int enumerate(UINT count, Query query, MidiDevSelDispatcher* owner,
              void (MidiDevSelectorInterface::*add)(const std::string&)) {
    for (UINT i = 0; i < count; ++i) {
        Caps caps{};
        // Names added before the failing index stay in the owner's list, and -1 tells the caller
        // the list stops short.
        if (query(i, &caps, sizeof(caps)) != MMSYSERR_NOERROR) return -1;
        if (owner != nullptr) (owner->*add)(caps.szPname);
    }
    return 0;
}

} // namespace

int MciMidiDevSelComp::enumerate_inputs() {
    return enumerate<MIDIINCAPSA>(midiInGetNumDevs(), &midiInGetDevCapsA, owner_,
                                  &MidiDevSelectorInterface::add_input_name);
}

int MciMidiDevSelComp::enumerate_outputs() {
    return enumerate<MIDIOUTCAPSA>(midiOutGetNumDevs(), &midiOutGetDevCapsA, owner_,
                                   &MidiDevSelectorInterface::add_output_name);
}

MidiInInterface* MciMidiDevSelComp::create_input(int local_index) {
    input_.reset();
    auto device = std::make_unique<MciMidiIn>(static_cast<unsigned>(local_index));
    device->set_owner(owner_ != nullptr ? owner_->get_owner() : nullptr);
    // When reset fails the new device is destroyed and null returned. The previous device was
    // already released, so none of this kind is held.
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
