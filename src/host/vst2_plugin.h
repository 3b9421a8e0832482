#pragma once

#include "framework/dsp_interface.h"
#include "framework/gui_interface.h"
#include "framework/host_dsp_interface.h"
#include "framework/host_gui_interface.h"
#include "framework/midi_receiver_interface.h"
#include "framework/plugin_cmd_interface.h"
#include "gui/window_interface.h"
#include "host/param_priority.h"
#include "presets/bank_manager.h"
#include "vst2/vst2_abi.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace zevu {

class MidiDevSelDispatcher;
class MidiMgr;
class Vst2MidiDevSelComp;
class Vst2WinEditor;

// The plug-in as a VST 2 host sees it: the AEffect record, every dispatcher opcode, the audio
// and parameter callbacks, the program bank and chunks, and the arbitration of parameter
// changes between sources. Every entry from the host catches all exceptions.
class Vst2Plugin : public PluginCmdInterface {
public:
    static constexpr int TextCapacity = 23; // at most 22 characters and the terminator
    static constexpr int Version = 1;
    static constexpr int VstVersion = 2200;

    // Owns the algorithm and the GUI (the GUI may be null; the algorithm never is). `midi` is
    // the algorithm's MIDI receiver, not owned, or null without MIDI.
    Vst2Plugin(vst2::HostCallback host, std::unique_ptr<DspInterface> algo,
               std::unique_ptr<GuiInterface> gui, MidiReceiverInterface* midi,
               const BankManager& bank, std::int32_t unique_id, ParamPriorityList::Clock clock);
    ~Vst2Plugin() override;
    Vst2Plugin(const Vst2Plugin&) = delete;
    Vst2Plugin& operator=(const Vst2Plugin&) = delete;

    vst2::AEffect* effect() { return &effect_; }
    static Vst2Plugin* from(vst2::AEffect* e) { return static_cast<Vst2Plugin*>(e->object); }

    // The two start stages.
    void start_stage1();
    void start_stage2();

    // Host calls; each is safe against exceptions in its callers' stead.
    virtual std::intptr_t dispatch(std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                   void* ptr, float opt);
    virtual void process(float** inputs, float** outputs, std::int32_t frames, bool adding);
    void set_parameter(std::int32_t index, float value);
    float get_parameter(std::int32_t index);

    // PluginCmdInterface
    bool can_change_param(int index, int priority) override;
    bool claim_param(int index, int priority) override;
    void release_param(int index, int priority) override;
    bool change_param(int index, float value, int priority) override;
    bool change_param_automated(int index, float value, int priority) override;
    void apply_program(const ProgramSlot& slot, int priority, bool release_after,
                       bool automate) override;

    // For the host adapters.
    std::intptr_t call_host(std::int32_t opcode, std::int32_t index = 0, std::intptr_t value = 0,
                            void* ptr = nullptr, float opt = 0.0f);
    bool has_host() const { return host_ != nullptr; }
    int host_channel(bool input, int bus, int channel) const;
    DspInterface* use_algo() { return algo_.get(); }
    // Null when the algorithm takes no MIDI.
    MidiMgr* use_midi_mgr() { return midi_mgr_.get(); }
    MidiDevSelDispatcher* use_midi_dispatcher() { return midi_dispatcher_.get(); }
    GuiInterface* use_gui() { return gui_.get(); }
    const std::string& get_persistence_path() const { return persistence_path_; }
    void set_persistence_path(const std::string& path) { persistence_path_ = path; }
    void set_editor(std::unique_ptr<Vst2WinEditor> editor);
    // The algorithm's host adapter lives as long as the algorithm.
    void adopt_host_adapter(std::unique_ptr<HostDspInterface> adapter) {
        host_dsp_ = std::move(adapter);
    }
    // Start-up: the GUI's host adapter and window outlive the GUI, which holds them unowned.
    void adopt_gui_parts(std::unique_ptr<HostGuiInterface> host_gui,
                         std::unique_ptr<diviva::WindowInterface> window);
    Vst2WinEditor* use_editor() { return editor_.get(); }
    int get_current_program() const { return current_program_.load(std::memory_order_relaxed); }
    int automation_threshold() const { return threshold_.load(std::memory_order_relaxed); }

protected:
    virtual void process_block(float** inputs, float** outputs, std::int32_t frames, bool adding);

private:
    void build_bus_maps();
    void resume();
    void suspend();
    // A host rate, from either of the two opcodes that carry one; others are ignored.
    void set_sample_rate(float rate);
    void update_automation_threshold();
    // Host thread; allocates. The slot becomes the current program and sounds, telling nobody.
    void load_slot(const ProgramSlot& slot);
    // The current program's values live in atomics while parameters change on any thread; the
    // bank's slot is brought up to date before the bank is read.
    void sync_current_program();
    void set_program(int number);
    std::intptr_t get_chunk(bool program, void** out);
    std::intptr_t set_chunk(bool program, const void* data, std::intptr_t size);
    std::intptr_t get_parameter_properties(int index, vst2::VstParameterProperties* p);
    std::intptr_t get_pin_properties(bool input, int pin, vst2::VstPinProperties* p);
    std::intptr_t can_do(const char* text);
    void process_events(const vst2::VstEvents* events);
    void forward_tempo();
    int num_params() const { return effect_.numParams; }

    vst2::AEffect effect_{};
    vst2::HostCallback host_;
    BankManager bank_;
    ParamPriorityList priorities_;
    std::unique_ptr<std::atomic<float>[]> current_values_;
    std::unique_ptr<DspInterface> algo_;
    std::unique_ptr<GuiInterface> gui_;
    MidiReceiverInterface* midi_;
    std::unique_ptr<MidiMgr> midi_mgr_;
    std::unique_ptr<Vst2MidiDevSelComp> vst_midi_;
    std::unique_ptr<MidiDevSelDispatcher> midi_dispatcher_;
    std::unique_ptr<Vst2WinEditor> editor_;
    std::unique_ptr<HostDspInterface> host_dsp_;
    std::unique_ptr<HostGuiInterface> host_gui_;
    std::unique_ptr<diviva::WindowInterface> editor_window_;
    std::vector<std::array<int, 2>> in_map_, out_map_;
    std::atomic<int> current_program_{0};
    std::atomic<int> threshold_{999999999};
    std::string persistence_path_;
    std::vector<std::uint8_t> chunk_;
};

} // namespace zevu
