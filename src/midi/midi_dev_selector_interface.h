#pragma once

#include "config/setting_client_interface.h"

#include <atomic>
#include <string>
#include <vector>

namespace zevu {

// The numbered lists of MIDI input and output devices, the current choice of each (-1 for
// none), and the choice kept in settings files by device name.
//
// Threads: the lists are filled at start-up and only read afterwards; selections run on the
// start-up or editor thread while audio is processed, the manager's links keeping the audio
// thread off a device that is being replaced.
class MidiDevSelectorInterface : public basic::SettingClientInterface {
public:
    // Start-up, before processing (components enumerate); allocates.
    void add_input_name(const std::string& name) { inputs_.push_back(name); }
    // Start-up, before processing (components enumerate); allocates.
    void add_output_name(const std::string& name) { outputs_.push_back(name); }
    // Any thread after start-up; wait-free.
    int get_nbr_inputs() const { return static_cast<int>(inputs_.size()); }
    // Any thread after start-up; wait-free.
    int get_nbr_outputs() const { return static_cast<int>(outputs_.size()); }
    // Editor thread after start-up; no allocation; throws std::out_of_range for a bad index.
    const std::string& get_input_name(int i) const {
        return inputs_.at(static_cast<std::size_t>(i));
    }
    // Editor thread after start-up; no allocation; throws std::out_of_range for a bad index.
    const std::string& get_output_name(int i) const {
        return outputs_.at(static_cast<std::size_t>(i));
    }
    // Any thread; wait-free.
    int get_current_input() const { return current_input_.load(std::memory_order_relaxed); }
    // Any thread; wait-free.
    int get_current_output() const { return current_output_.load(std::memory_order_relaxed); }

    // Start-up or editor thread, may run while processing: may allocate (a new port device),
    // calls drivers and waits (spinning) until the audio thread left the old device. 0, or the
    // failing device's code.
    virtual int select_input(int index) = 0;
    // As select_input, for the output.
    virtual int select_output(int index) = 0;
    // Start-up or editor thread, as select_input: the first device of each list, or none; an
    // input that fails leaves the output alone.
    int open_default(bool open);

    // Editor thread, may run while processing; allocates (the port keys).
    int write_settings(basic::ConfKeyMulti& midi) override;
    // Editor thread, may run while processing; selects the named devices (see select_input).
    int read_settings(basic::ConfKeyMulti& midi) override;

protected:
    std::vector<std::string> inputs_, outputs_;
    std::atomic<int> current_input_{-1}, current_output_{-1};
};

} // namespace zevu
