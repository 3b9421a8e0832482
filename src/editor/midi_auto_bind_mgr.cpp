/*
 * Tracks the MIDI learn target and arming, and passes both to the MIDI manager reached through the
 * host interface. A focus on a watched control selects its parameter. select_target and set_armed
 * both call update, which first ends a finished one-binding learn, then arms the manager for the
 * target or disarms it. Without a host or MIDI manager, only the stored state changes.
 */
#include "editor/midi_auto_bind_mgr.h"

#include "framework/host_gui_interface.h"
#include "midi/midi_mgr.h"

namespace zevu {

void MidiAutoBindListener::on_focus_gained() {
    owner_.select_target(param_index_);
}

void MidiAutoBindMgr::init(const std::vector<int>& param_indices, HostGuiInterface* context) {
    context_ = context;
    // A second init discards the earlier listeners with the vector.
    listeners_.clear();
    for (int index : param_indices)
        listeners_.push_back(std::make_unique<MidiAutoBindListener>(*this, index));
    initialised_ = true;
}

void MidiAutoBindMgr::select_target(int index) {
    target_ = index;
    update();
}

void MidiAutoBindMgr::set_armed(bool armed) {
    armed_ = armed;
    update();
}

bool MidiAutoBindMgr::is_armed() {
    end_finished_binding();
    return armed_;
}

void MidiAutoBindMgr::end_finished_binding() {
    MidiMgr* midi = context_ != nullptr ? context_->use_midi_mgr() : nullptr;
    if (midi == nullptr) return;
    // A valid last binding while armed in mode 0 means one controller has been bound, so learning
    // switches off and the binding is cleared.
    if (midi->get_last_binding().valid && armed_ && midi->get_autobind_mode() == 0) {
        armed_ = false;
        midi->clear_last_binding();
    }
}

void MidiAutoBindMgr::update() {
    end_finished_binding();
    MidiMgr* midi = context_ != nullptr ? context_->use_midi_mgr() : nullptr;
    if (midi == nullptr) return;
    // A fresh arming in the one-binding mode waits for a new binding.
    if (armed_ && midi->get_autobind_mode() == 0) midi->clear_last_binding();
    // Being armed with no target yet (-1) still disarms the manager.
    if (armed_ && target_ >= 0)
        midi->arm_autobind(target_);
    else
        midi->disarm_autobind();
}

} // namespace zevu
