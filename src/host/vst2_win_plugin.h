#pragma once

#include "host/vst2_plugin.h"
#include "midi/midi_dev_sel_comp_interface.h"

#include <memory>

namespace zevu {

// The plug-in as the library builds it: adds the editor binding when a GUI exists and the
// system's MIDI ports when MIDI does, and runs each process call at full x87 precision.
class Vst2WinPlugin : public Vst2Plugin {
public:
    Vst2WinPlugin(vst2::HostCallback host, std::unique_ptr<DspInterface> algo,
                  std::unique_ptr<GuiInterface> gui, MidiReceiverInterface* midi,
                  const BankManager& bank, std::int32_t unique_id, ParamPriorityList::Clock clock);
    ~Vst2WinPlugin() override;

protected:
    void process_block(float** inputs, float** outputs, std::int32_t frames, bool adding) override;

private:
    // The operating system's MIDI ports, after the host's stream in the device lists.
    std::unique_ptr<MidiDevSelCompInterface> port_midi_;
};

} // namespace zevu
