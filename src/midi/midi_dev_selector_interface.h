#pragma once

#include "config/setting_client_interface.h"

#include <atomic>
#include <string>
#include <vector>

namespace zevu {

// The numbered lists of MIDI input and output devices, the current choice of each (-1 for
// none), and the choice kept in settings files by device name.
class MidiDevSelectorInterface : public basic::SettingClientInterface {
public:
    void add_input_name(const std::string& name) { inputs_.push_back(name); }
    void add_output_name(const std::string& name) { outputs_.push_back(name); }
    int get_nbr_inputs() const { return static_cast<int>(inputs_.size()); }
    int get_nbr_outputs() const { return static_cast<int>(outputs_.size()); }
    const std::string& get_input_name(int i) const {
        return inputs_.at(static_cast<std::size_t>(i));
    }
    const std::string& get_output_name(int i) const {
        return outputs_.at(static_cast<std::size_t>(i));
    }
    int get_current_input() const { return current_input_.load(std::memory_order_relaxed); }
    int get_current_output() const { return current_output_.load(std::memory_order_relaxed); }

    // 0, or the failing device's code.
    virtual int select_input(int index) = 0;
    virtual int select_output(int index) = 0;
    // The first device of each list, or none; an input that fails leaves the output alone.
    int open_default(bool open);

    int write_settings(basic::ConfKeyMulti& midi) override;
    int read_settings(basic::ConfKeyMulti& midi) override;

protected:
    std::vector<std::string> inputs_, outputs_;
    std::atomic<int> current_input_{-1}, current_output_{-1};
};

} // namespace zevu
