#pragma once

#include "midi/midi_dev_sel_comp_interface.h"
#include "midi/vst2_midi_in.h"
#include "midi/vst2_midi_out.h"
#include "vst2/vst2_abi.h"

namespace zevu {

// The plug-in's link to its host for MIDI: the host callback and the record it is called with.
class Vst2Component {
public:
    virtual ~Vst2Component() = default;

    void set_host(vst2::HostCallback host, vst2::AEffect* effect) {
        host_ = host;
        effect_ = effect;
    }
    // Whether the host took the events (it answers 1).
    bool send_events(vst2::VstEvents* events);

private:
    vst2::HostCallback host_ = nullptr;
    vst2::AEffect* effect_ = nullptr;
};

// The host's own MIDI stream, always input 0 and output 0. Its two devices live as long as it.
class Vst2MidiDevSelComp : public MidiDevSelCompInterface, public Vst2Component {
public:
    static constexpr const char* InputName = "VST MIDI In interface";
    static constexpr const char* OutputName = "VST MIDI Out interface";

    Vst2MidiDevSelComp();

    int init() override;
    int enumerate_inputs() override;
    int enumerate_outputs() override;
    MidiInInterface* create_input(int local_index) override;
    MidiOutInterface* create_output(int local_index) override;
    void release_input() override {}
    void release_output() override {}

    Vst2MidiIn& use_input() { return input_; }
    Vst2MidiOut& use_output() { return output_; }

private:
    Vst2MidiIn input_;
    Vst2MidiOut output_;
};

} // namespace zevu
