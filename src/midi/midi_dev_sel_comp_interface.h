#pragma once

namespace zevu {

class MidiDevSelDispatcher;
class MidiInInterface;
class MidiOutInterface;

// One kind of MIDI port (the host's stream, the system's ports): enumerates its devices into
// the dispatcher's lists and creates the device for a local index on request.
class MidiDevSelCompInterface {
public:
    // Shutdown, after the dispatcher: the plug-in object owns the components.
    virtual ~MidiDevSelCompInterface() = default;

    // Start-up, before processing (after enumeration); no allocation. 0 on success.
    virtual int init() = 0;
    // Editor thread: a notice without effect in this system's components.
    virtual void input_selected(int) {}
    // Editor thread: a notice without effect in this system's components.
    virtual void output_selected(int) {}
    // Start-up, before processing; allocates (names), queries the system. 0 on success.
    virtual int enumerate_inputs() = 0;
    // Start-up, before processing; allocates (names), queries the system. 0 on success.
    virtual int enumerate_outputs() = 0;
    // Start-up or editor thread, may run while processing; may allocate (a fresh port device).
    // The device for a local index, reset and linked to the manager, owned by the component;
    // null on failure.
    virtual MidiInInterface* create_input(int local_index) = 0;
    // As create_input, for the output.
    virtual MidiOutInterface* create_output(int local_index) = 0;
    // Start-up or editor thread, once the manager's link no longer holds the device: frees it.
    virtual void release_input() = 0;
    // As release_input, for the output.
    virtual void release_output() = 0;

    // Start-up (the dispatcher adds the component); wait-free; the dispatcher is not owned.
    void set_owner(MidiDevSelDispatcher* owner) { owner_ = owner; }
    // Any thread; wait-free: the dispatcher, not owned.
    MidiDevSelDispatcher* get_owner() const { return owner_; }

    // Where this component's entries sit in the dispatcher's lists: set at start-up, read-only
    // afterwards.
    int first_input = 0, input_count = 0, first_output = 0, output_count = 0;

protected:
    MidiDevSelDispatcher* owner_ = nullptr; // not owned
};

} // namespace zevu
