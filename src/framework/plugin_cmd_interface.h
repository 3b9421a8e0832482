#pragma once

namespace zevu {

class ProgramSlot;

// The one way every source changes parameters: each change claims the parameter for the
// source's priority, so a lower priority stays out for a while after a higher one.
class PluginCmdInterface {
public:
    // Priorities of the sources: compile-time constants.
    static constexpr int PriorityUser = 200;
    static constexpr int PriorityProgram = 200;
    static constexpr int PriorityMorph = 150;
    static constexpr int PriorityMidi = 125;
    static constexpr int PriorityHost = 100;
    static constexpr int PriorityGlide = 50;

    // Shutdown (effClose): the plug-in object itself.
    virtual ~PluginCmdInterface() = default;

    // Any thread, audio included; wait-free (reads the clock).
    virtual bool can_change_param(int index, int priority) = 0;
    // Any thread, audio included; wait-free (reads the clock).
    virtual bool claim_param(int index, int priority) = 0;
    // Any thread, audio included; wait-free.
    virtual void release_param(int index, int priority) = 0;
    // Any thread, audio included (host automation, MIDI); no allocation, never blocks; tells the
    // editor (param_changed) but neither the host nor the MIDI echo.
    virtual bool change_param(int index, float value, int priority) = 0;
    // Editor thread, while processing too; no allocation; also echoes to MIDI and automates the
    // host.
    virtual bool change_param_automated(int index, float value, int priority) = 0;
    // Host thread (program and chunk calls) or editor thread, may run while processing; allocates
    // (copies the slot into the bank, sets the program name): never from the audio thread.
    virtual void apply_program(const ProgramSlot& slot, int priority, bool release_after,
                               bool automate) = 0;
};

} // namespace zevu
