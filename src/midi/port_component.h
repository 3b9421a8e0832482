#pragma once

#include "midi/midi_dev_sel_comp_interface.h"

#include <memory>

namespace zevu {

// The component for the operating system's own MIDI ports; none where the plug-in only speaks
// through its host.
std::unique_ptr<MidiDevSelCompInterface> create_port_component();

} // namespace zevu
