#pragma once

namespace zevu {

class ProgramSlot;

// The one way every source changes parameters: each change claims the parameter for the
// source's priority, so a lower priority stays out for a while after a higher one.
class PluginCmdInterface {
public:
    // Priorities of the sources.
    static constexpr int PriorityUser = 200;
    static constexpr int PriorityProgram = 200;
    static constexpr int PriorityMorph = 150;
    static constexpr int PriorityMidi = 125;
    static constexpr int PriorityHost = 100;
    static constexpr int PriorityGlide = 50;

    virtual ~PluginCmdInterface() = default;

    virtual bool can_change_param(int index, int priority) = 0;
    virtual bool claim_param(int index, int priority) = 0;
    virtual void release_param(int index, int priority) = 0;
    virtual bool change_param(int index, float value, int priority) = 0;
    virtual bool change_param_automated(int index, float value, int priority) = 0;
    virtual void apply_program(const ProgramSlot& slot, int priority, bool release_after,
                               bool automate) = 0;
};

} // namespace zevu
