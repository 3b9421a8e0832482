#pragma once

#include <string>

namespace zevu {

class MidiMgr;
class ProgramSlot;

// The editor's way to the host and the plug-in: property queries, prioritised parameter
// commands, program loads, window size and the settings location.
class HostGuiInterface {
public:
    virtual ~HostGuiInterface() = default;

    virtual double get_num_property(const char* name) = 0;
    virtual std::string get_str_property(const char* name) = 0;
    virtual bool can_change_param(int index, int priority) = 0;
    virtual bool claim_param(int index, int priority) = 0;
    virtual void release_param(int index, int priority) = 0;
    virtual bool change_param_automated(int index, float value, int priority) = 0;
    virtual void apply_program(const ProgramSlot& slot, int priority) = 0;
    virtual int resize_window(int width, int height) = 0;
    virtual std::string get_settings_location() = 0;
    virtual MidiMgr* use_midi_mgr() = 0;
};

} // namespace zevu
