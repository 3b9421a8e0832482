/*
 * On this platform, the operating system's MIDI ports come from the MCI component.
 */
#include "midi/port_component.h"

#include "midi/mci_midi_dev_sel_comp_win32.h"

namespace zevu {

std::unique_ptr<MidiDevSelCompInterface> create_port_component() {
    return std::make_unique<MciMidiDevSelComp>();
}

} // namespace zevu
