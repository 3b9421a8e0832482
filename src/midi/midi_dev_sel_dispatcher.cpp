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
        c->first_input = get_nbr_inputs();
        const int r = c->enumerate_inputs();
        c->input_count = get_nbr_inputs() - c->first_input;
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
    initialised_ = true;
    return 0;
}

MidiInInterface* MidiDevSelDispatcher::create_input(int index) {
    MidiInInterface* device = nullptr;
    for (MidiDevSelCompInterface* c : components_) {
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
int MidiDevSelDispatcher::select_input(int index) {
    if (index >= get_nbr_inputs()) return -1;
    if (MidiInInterface* current = manager_ != nullptr ? manager_->get_midi_in() : nullptr) {
        manager_->set_midi_in(nullptr);
        if (const int r = current->close(); r != 0) {
            manager_->set_midi_in(current);
            return r;
        }
    }
    current_input_.store(-1, std::memory_order_relaxed);
    if (index < 0) return 0;
    MidiInInterface* device = create_input(index);
    if (device == nullptr) return -1;
    if (const int r = device->open(); r != 0) return r;
    current_input_.store(index, std::memory_order_relaxed);
    if (manager_ != nullptr) manager_->set_midi_in(device);
    return 0;
}

int MidiDevSelDispatcher::select_output(int index) {
    if (index >= get_nbr_outputs()) return -1;
    if (MidiOutInterface* current = manager_ != nullptr ? manager_->get_midi_out() : nullptr) {
        manager_->set_midi_out(nullptr);
        if (const int r = current->close(); r != 0) {
            manager_->set_midi_out(current);
            return r;
        }
    }
    current_output_.store(-1, std::memory_order_relaxed);
    if (index < 0) return 0;
    MidiOutInterface* device = create_output(index);
    if (device == nullptr) return -1;
    if (const int r = device->open(); r != 0) return r;
    current_output_.store(index, std::memory_order_relaxed);
    if (manager_ != nullptr) manager_->set_midi_out(device);
    return 0;
}

} // namespace zevu
