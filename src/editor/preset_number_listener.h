#pragma once

#include "editor/generic_preset_listener.h"
#include "gui/message_handler_interface.h"
#include "presets/program_slot.h"

namespace zevu {

// The morph engine of one memory: from the sound playing when the morph starts to the memory,
// one blend per 0.1 s tick of a window timer, over the panel's fade time. The timer is asked
// for and cleared through the listener's control; ticks come straight back to the listener.
class PresetSelectionListenerBase : public GenericPresetListener,
                                    public diviva::MessageHandlerInterface {
public:
    static constexpr float TickSeconds = 0.1f;

    // Editor thread; whoever owns the listener stops its morph first (the window keeps the
    // timer's handler unowned).
    ~PresetSelectionListenerBase() override = default;

    // Editor thread, while initialising; no allocation.
    void set_index(int index) { index_ = index; }
    // Editor thread; no allocation.
    int get_index() const { return index_; }
    // Editor thread; no allocation: -1 while no morph runs.
    int get_timer_id() const { return timer_id_; }

    // Editor thread; allocates (two program copies, the timer request): stops every running
    // morph, then glides from the current sound to this memory. A window that refuses the
    // timer leaves the listener idle.
    void start_morph();
    // Editor thread; sends the timer's clearing when a morph runs; no allocation.
    void stop_morph();

    // Editor thread: a tick of this listener's timer loads one blend through the host
    // (allocates); anything else is not for it (-1).
    int handle_message(diviva::MessageInterface& message) override;

private:
    int timer_id_ = -1;
    double start_time_ = 0.0;
    ProgramSlot from_, to_;
    int index_ = -1;
};

// The listener on memory button i: a press stores the current sound into memory i or morphs
// to it, as the mode switch says.
class PresetNumberListener : public PresetSelectionListenerBase {
public:
    // Editor thread (the button's press); allocates.
    void on_action(int code, int arg) override;
    // Editor thread; allocates: Store captures the current program into this memory and turns
    // the mode switch back to Load; Load morphs to the memory.
    void memory_action();
};

} // namespace zevu
