#pragma once

#include "framework/host_gui_interface.h"

#include <vector>

namespace zevu {

class Vst2Plugin;

// The editor's host adapter for VST 2: the plug-in's command interface seen from the editor,
// and what the editor asks of the host. A user gesture on a parameter (the first claim at the
// user's priority to its release) is framed for the host by audioMasterBeginEdit and EndEdit.
class HostGuiVst2Win : public HostGuiInterface {
public:
    // The trademark notice the about box shows.
    static const char* const InterfaceInfo;

    void set_plugin(Vst2Plugin* plugin) { plugin_ = plugin; }

    double get_num_property(const char*) override { return 0.0; }
    std::string get_str_property(const char* name) override;
    bool can_change_param(int index, int priority) override;
    bool claim_param(int index, int priority) override;
    void release_param(int index, int priority) override;
    bool change_param_automated(int index, float value, int priority) override;
    void apply_program(const ProgramSlot& slot, int priority) override;
    int resize_window(int width, int height) override;
    std::string get_settings_location() override;
    MidiMgr* use_midi_mgr() override;

private:
    Vst2Plugin* plugin_ = nullptr;
    std::vector<bool> editing_; // by parameter index; editor thread only
};

} // namespace zevu
