// Builds the whole plug-in for a host and hands it the AEffect record.
#include "dsp/algo.h"
#include "editor/carvelle_gui.h"
#include "host/host_dsp_vst2_win.h"
#include "host/host_gui_vst2_win.h"
#include "host/plugin_entry.h"
#include "host/vst2_win_plugin.h"
#include "presets/bank_file.h"
#include "sys/clock.h"

#include <memory>

namespace zevu {

vst2::AEffect* create_plugin(vst2::HostCallback host, ParamPriorityList::Clock clock,
                             const EditorWindowFactory& window_factory) {
    // A host that answers audioMasterVersion with 0 gets no plug-in, and nothing has been
    // allocated yet.
    if (host == nullptr || host(nullptr, vst2::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    Vst2WinPlugin* plugin = nullptr;
    try {
        auto algo = std::make_unique<Algo>();
        MidiReceiverInterface* receiver = algo.get();
        BankManager bank;
        // On a preset-loading failure the function returns before anything is handed on, and the
        // unique_ptrs free what was built.
        if (load_bank_resource("static_presets", bank) != 0) return nullptr;
        auto host_dsp = std::make_unique<HostDspVst2Win>();
        std::unique_ptr<diviva::WindowInterface> window =
            window_factory ? window_factory() : nullptr;
        std::unique_ptr<HostGuiVst2Win> host_gui;
        std::unique_ptr<CarvelleGui> gui;
        // Without a window neither the GUI nor its host adapter is built.
        if (window) {
            host_gui = std::make_unique<HostGuiVst2Win>();
            gui = std::make_unique<CarvelleGui>();
            gui->set_plugin(algo.get());
            gui->set_host_gui(host_gui.get());
            gui->set_window(window.get());
        }
        // The raw pointer is taken before host_gui moves into the plug-in, so the adapter can
        // still be pointed back at the plug-in afterwards.
        HostGuiVst2Win* host_gui_raw = host_gui.get();
        auto owned = std::make_unique<Vst2WinPlugin>(
            host, std::move(algo), std::move(gui), receiver, bank, vst2::fourcc('M', 'x', 'D', 'l'),
            clock ? std::move(clock) : ParamPriorityList::Clock(sys::clock_seconds));
        host_dsp->set_plugin(owned.get());
        owned->use_algo()->set_host(host_dsp.get());
        owned->adopt_host_adapter(std::move(host_dsp));
        if (host_gui_raw != nullptr) host_gui_raw->set_plugin(owned.get());
        owned->adopt_gui_parts(std::move(host_gui), std::move(window));
        owned->set_persistence_path("Veltrax\\Moxidel VST2");
        // From here the plug-in owns every part. If a start stage throws, the catch deletes the
        // plug-in and with it everything it adopted. Before this line plugin is null, so that
        // delete does nothing.
        plugin = owned.release();
        plugin->start_stage1();
        plugin->start_stage2();
        return plugin->effect();
    } catch (...) {
        delete plugin;
        return nullptr;
    }
}

} // namespace zevu
