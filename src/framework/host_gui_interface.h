#pragma once

#include <string>

namespace zevu {

class MidiMgr;
class ProgramSlot;

// The editor's way to the host and the plug-in: property queries, prioritised parameter
// commands, program loads, window size and the settings location. Every operation runs on the
// editor thread, alongside audio processing; none is called from the audio thread.
class HostGuiInterface {
public:
    // Shutdown: lives as long as the editor that holds it.
    virtual ~HostGuiInterface() = default;

    // Editor thread; no allocation, never blocks.
    virtual double get_num_property(const char* name) = 0;
    // Editor thread; allocates (the answer).
    virtual std::string get_str_property(const char* name) = 0;
    // Editor thread; wait-free.
    virtual bool can_change_param(int index, int priority) = 0;
    // Editor thread; wait-free.
    virtual bool claim_param(int index, int priority) = 0;
    // Editor thread; wait-free.
    virtual void release_param(int index, int priority) = 0;
    // Editor thread; no allocation; tells the editor, the MIDI echo and the host (automation).
    virtual bool change_param_automated(int index, float value, int priority) = 0;
    // Editor thread, while processing too (values apply at the next control block); allocates
    // (the slot is copied into the bank); tells the editor, the MIDI echo and the host.
    virtual void apply_program(const ProgramSlot& slot, int priority) = 0;
    // Editor thread; no allocation. 0 on success.
    virtual int resize_window(int width, int height) = 0;
    // Editor thread; asks the host for its directory; allocates.
    virtual std::string get_settings_location() = 0;
    // Editor thread: the MIDI manager, not owned; null without MIDI.
    virtual MidiMgr* use_midi_mgr() = 0;
};

} // namespace zevu
