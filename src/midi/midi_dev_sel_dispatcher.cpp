/*
 * Concatenates each component's devices into one input list and one output list and records each
 * component's range. Creation and selection go to the component whose range holds the index.
 * Selecting unlinks and closes the old device, has the components create the new one and release
 * their others, then opens it and links it in the manager. Ranges come from start, so it must run
 * before selection.
 */
#include "midi/midi_dev_sel_dispatcher.h"

#include "midi/midi_dev_interface.h"
#include "midi/midi_dev_sel_comp_interface.h"
#include "midi/midi_mgr.h"

namespace zevu {

void MidiDevSelDispatcher::add_component(MidiDevSelCompInterface* component) {
    components_.push_back(component);
    component->set_owner(this);
}

int MidiDevSelDispatcher::start() {
    for (MidiDevSelCompInterface* c : components_) {
        // A range is the growth of the list during that component's enumeration, e.g. 2 then 3
        // names give ranges 0..1 and 2..4.
        c->first_input = get_nbr_inputs();
        const int r = c->enumerate_inputs();
        c->input_count = get_nbr_inputs() - c->first_input;
        // Stops at the first failing component; later components keep range 0, while the failing
        // one's range still counts what it added.
        if (r != 0) return r;
    }
    for (MidiDevSelCompInterface* c : components_) {
        c->first_output = get_nbr_outputs();
        const int r = c->enumerate_outputs();
        c->output_count = get_nbr_outputs() - c->first_output;
        if (r != 0) return r;
    }
    return 0;
}

int MidiDevSelDispatcher::init_components() {
    for (MidiDevSelCompInterface* c : components_)
        if (const int r = c->init(); r != 0) return r;
    // Set only once every component has initialised.
    initialised_ = true;
    return 0;
}

MidiInInterface* MidiDevSelDispatcher::create_input(int index) {
    MidiInInterface* device = nullptr;
    for (MidiDevSelCompInterface* c : components_) {
        // Every other component releases its device, so at most one component holds an input; an
        // index in no range releases all and returns null.
        if (index >= c->first_input && index < c->first_input + c->input_count)
            device = c->create_input(index - c->first_input);
        else
            c->release_input();
    }
    return device;
}

MidiOutInterface* MidiDevSelDispatcher::create_output(int index) {
    MidiOutInterface* device = nullptr;
    for (MidiDevSelCompInterface* c : components_) {
        if (index >= c->first_output && index < c->first_output + c->output_count)
            device = c->create_output(index - c->first_output);
        else
            c->release_output();
    }
    return device;
}

// Both directions: the manager's link is cleared before the old device is closed, so nothing
// uses a device while it closes; a device that refuses to close stays current.
template <typename Device>
int MidiDevSelDispatcher::select(int index, int count, std::atomic<int>& current,
                                 Device* (MidiMgr::*get)() const, void (MidiMgr::*set)(Device*),
                                 Device* (MidiDevSelDispatcher::*create)(int)) {
    // An index past the list fails before the current device is touched; a negative index means
    // none.
    if (index >= count) return -1;
    if (Device* old = manager_ != nullptr ? (manager_->*get)() : nullptr) {
        (manager_->*set)(nullptr);
        if (const int r = old->close(); r != 0) {
            (manager_->*set)(old);
            return r;
        }
    }
    // The choice reads -1 until the new device opens, so a failing create or open leaves none
    // selected.
    current.store(-1, std::memory_order_relaxed);
    if (index < 0) return 0;
    Device* device = (this->*create)(index);
    if (device == nullptr) return -1;
    // A device that fails to open stays with its component but is neither current nor linked.
    if (const int r = device->open(); r != 0) return r;
    current.store(index, std::memory_order_relaxed);
    // The manager receives a device only after it opened.
    if (manager_ != nullptr) (manager_->*set)(device);
    return 0;
}

int MidiDevSelDispatcher::select_input(int index) {
    return select(index, get_nbr_inputs(), current_input_, &MidiMgr::get_midi_in,
                  &MidiMgr::set_midi_in, &MidiDevSelDispatcher::create_input);
}

int MidiDevSelDispatcher::select_output(int index) {
    return select(index, get_nbr_outputs(), current_output_, &MidiMgr::get_midi_out,
                  &MidiMgr::set_midi_out, &MidiDevSelDispatcher::create_output);
}

} // namespace zevu
