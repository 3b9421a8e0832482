#pragma once

#include "midi/midi_dev_selector_interface.h"

#include <atomic>
#include <vector>

namespace zevu {

class MidiDevSelCompInterface;
class MidiInInterface;
class MidiMgr;
class MidiOutInterface;

// Merges the port components into one list of inputs and one of outputs, opens at most one
// device of each direction and tells the MIDI manager which are current. Selection runs on the
// editor thread (or during construction); the manager's links keep the audio thread safe.
class MidiDevSelDispatcher : public MidiDevSelectorInterface {
public:
    // Components are not owned; they are added in the order of the lists.
    void add_component(MidiDevSelCompInterface* component);
    void set_owner(MidiMgr* manager) { manager_ = manager; }
    MidiMgr* get_owner() const { return manager_; }

    int start();
    int init_components();
    bool is_initialised() const { return initialised_; }

    MidiInInterface* create_input(int index);
    MidiOutInterface* create_output(int index);

    int select_input(int index) override;
    int select_output(int index) override;

private:
    template <typename Device>
    int select(int index, int count, std::atomic<int>& current, Device* (MidiMgr::*get)() const,
               void (MidiMgr::*set)(Device*), Device* (MidiDevSelDispatcher::*create)(int));

    std::vector<MidiDevSelCompInterface*> components_;
    MidiMgr* manager_ = nullptr;
    bool initialised_ = false;
};

} // namespace zevu
