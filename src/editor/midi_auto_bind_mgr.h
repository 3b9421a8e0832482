#pragma once

#include "gui/default_event_listener.h"

#include <memory>
#include <vector>

namespace zevu {

class HostGuiInterface;
class MidiAutoBindMgr;

// Watches one parameter control: when it takes the focus, its parameter becomes the auto-bind
// target.
class MidiAutoBindListener : public diviva::DefaultEventListener {
public:
    MidiAutoBindListener(MidiAutoBindMgr& owner, int param_index)
        : owner_(owner), param_index_(param_index) {}
    void on_focus_gained() override;
    int get_param_index() const { return param_index_; }

private:
    MidiAutoBindMgr& owner_;
    int param_index_;
};

// The editor's side of MIDI learning: the last focused parameter control is the target, the
// setup menu arms and disarms. With the manager's one-binding mode the first controller moved
// binds and learning switches itself off. Runs on the editor thread.
class MidiAutoBindMgr {
public:
    // One listener per parameter control, in the order given; the editor attaches each to
    // its control.
    void init(const std::vector<int>& param_indices, HostGuiInterface* context);
    bool is_initialised() const { return initialised_; }
    int get_nbr_listeners() const { return static_cast<int>(listeners_.size()); }
    MidiAutoBindListener& use_listener(int k) { return *listeners_[static_cast<std::size_t>(k)]; }

    void select_target(int index);
    int get_target() const { return target_; }
    void set_armed(bool armed);
    // Whether learning is still on: a binding made in the one-binding mode has ended it.
    bool is_armed();

private:
    void end_finished_binding();
    void update();

    std::vector<std::unique_ptr<MidiAutoBindListener>> listeners_;
    HostGuiInterface* context_ = nullptr;
    int target_ = -1;
    bool initialised_ = false;
    bool armed_ = false;
};

} // namespace zevu
