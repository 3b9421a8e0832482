/*
 * Links a device to its manager and caches the manager's algorithm and receiver, clearing all
 * three when the manager is null.
 */
#include "midi/midi_dev_interface.h"

#include "midi/midi_mgr.h"

namespace zevu {

void MidiDevInterface::set_owner(MidiMgr* manager) {
    manager_ = manager;
    algo_ = manager != nullptr ? manager->use_algo() : nullptr;
    receiver_ = manager != nullptr ? manager->use_receiver() : nullptr;
}

} // namespace zevu
