#pragma once

namespace zevu {

class MidiDevSelDispatcher;
class MidiInInterface;
class MidiOutInterface;

// One kind of MIDI port (the host's stream, the system's ports): enumerates its devices into
// the dispatcher's lists and creates the device for a local index on request.
class MidiDevSelCompInterface {
public:
    virtual ~MidiDevSelCompInterface() = default;

    virtual int init() = 0;
    virtual void input_selected(int) {}
    virtual void output_selected(int) {}
    virtual int enumerate_inputs() = 0;
    virtual int enumerate_outputs() = 0;
    // The device for a local index, reset and linked to the manager; null on failure.
    virtual MidiInInterface* create_input(int local_index) = 0;
    virtual MidiOutInterface* create_output(int local_index) = 0;
    virtual void release_input() = 0;
    virtual void release_output() = 0;

    void set_owner(MidiDevSelDispatcher* owner) { owner_ = owner; }
    MidiDevSelDispatcher* get_owner() const { return owner_; }

    // Where this component's entries sit in the dispatcher's lists.
    int first_input = 0, input_count = 0, first_output = 0, output_count = 0;

protected:
    MidiDevSelDispatcher* owner_ = nullptr;
};

} // namespace zevu
