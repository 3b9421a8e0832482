/*
 * Builds the plug-in on the shared VST 2 core. The constructor adds an editor binding when a GUI
 * exists. When the algorithm takes MIDI and a dispatcher exists, it also registers the system's
 * port component with that dispatcher. Every audio block runs inside a scoped FPU precision
 * setting.
 */
#include "host/vst2_win_plugin.h"

#include "host/vst2_win_editor.h"
#include "midi/midi_dev_sel_dispatcher.h"
#include "midi/port_component.h"
#include "sys/fpu_precision.h"

namespace zevu {

Vst2WinPlugin::Vst2WinPlugin(vst2::HostCallback host, std::unique_ptr<DspInterface> algo,
                             std::unique_ptr<GuiInterface> gui, MidiReceiverInterface* midi,
                             const BankManager& bank, std::int32_t unique_id,
                             ParamPriorityList::Clock clock)
    : Vst2Plugin(host, std::move(algo), std::move(gui), midi, bank, unique_id, std::move(clock)) {
    if (use_gui() != nullptr) set_editor(std::make_unique<Vst2WinEditor>(this, use_gui()));
    if (midi != nullptr && use_midi_dispatcher() != nullptr) {
        // The factory may yield null, and then nothing is registered and the dispatcher keeps only
        // its other components.
        port_midi_ = create_port_component();
        if (port_midi_) use_midi_dispatcher()->add_component(port_midi_.get());
    }
}

Vst2WinPlugin::~Vst2WinPlugin() {
    port_midi_.reset();
}

void Vst2WinPlugin::process_block(float** inputs, float** outputs, std::int32_t frames,
                                  bool adding) {
    const sys::ScopedFpuPrecision precision;
    Vst2Plugin::process_block(inputs, outputs, frames, adding);
}

} // namespace zevu
