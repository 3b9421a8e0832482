/*
 * This platform has no port component, so callers receive null and only host MIDI is offered.
 */
#include "midi/port_component.h"

namespace zevu {

std::unique_ptr<MidiDevSelCompInterface> create_port_component() {
    return nullptr;
}

} // namespace zevu
