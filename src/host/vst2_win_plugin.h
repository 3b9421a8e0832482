#pragma once

#include "host/vst2_plugin.h"

namespace zevu {

// The plug-in as the library builds it: adds the editor binding when a GUI exists and runs
// each process call at full x87 precision.
class Vst2WinPlugin : public Vst2Plugin {
public:
    Vst2WinPlugin(vst2::HostCallback host, DspInterface* algo, GuiInterface* gui,
                  MidiReceiverInterface* midi, const BankManager& bank, std::int32_t unique_id,
                  ParamPriorityList::Clock clock);

protected:
    void process_block(float** inputs, float** outputs, std::int32_t frames, bool adding) override;
};

} // namespace zevu
