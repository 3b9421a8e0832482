#pragma once

#include "midi/mci_midi_in_win32.h"
#include "midi/mci_midi_out_win32.h"
#include "midi/midi_dev_sel_comp_interface.h"

#include <memory>

namespace zevu {

// The system's MIDI ports, listed by their product names. Each selection builds a fresh device.
class MciMidiDevSelComp : public MidiDevSelCompInterface {
public:
    ~MciMidiDevSelComp() override;

    int init() override { return 0; }
    int enumerate_inputs() override;
    int enumerate_outputs() override;
    MidiInInterface* create_input(int local_index) override;
    MidiOutInterface* create_output(int local_index) override;
    void release_input() override { input_.reset(); }
    void release_output() override { output_.reset(); }

private:
    std::unique_ptr<MciMidiIn> input_;
    std::unique_ptr<MciMidiOut> output_;
};

} // namespace zevu
