/*
 * Implements the shared context's queries: bounded lookups into the memory listeners and the bank,
 * reading and resetting the mode switch, and the fade time taken from the fader listener. Each one
 * checks its pointers first, so a call before init() gives null, false, 0 or an empty name.
 */
#include "editor/preset_listener_ref_list.h"

#include "editor/preset_control_listeners.h"
#include "editor/preset_number_listener.h"
#include "editor/preset_time_listeners.h"
#include "editor/prog_st_ld_interface.h"
#include "gui/event_listener_interface.h"
#include "gui/text_box.h"
#include "presets/bank_manager.h"

namespace zevu {

void PresetListenerRefList::set_memory_listeners(
    const std::vector<PresetNumberListener*>& listeners) {
    memories_ = listeners;
    // The count follows the list given, so get_memory_count() equals the number of listeners
    // passed, null entries included.
    memory_count_ = static_cast<int>(listeners.size());
}

PresetNumberListener* PresetListenerRefList::use_memory_listener(int index) const {
    if (index < 0 || index >= static_cast<int>(memories_.size())) return nullptr;
    return memories_[static_cast<std::size_t>(index)];
}

bool PresetListenerRefList::is_store_mode() const {
    const diviva::ControlInterface* mode = mode_ != nullptr ? mode_->use_control() : nullptr;
    // For example, a switch value of 1 reads as store and 0 reads as load. A missing listener or
    // control also reads as load.
    return mode != nullptr && mode->get_value() >= 0.5;
}

void PresetListenerRefList::set_load_mode() {
    if (diviva::ControlInterface* mode = mode_ != nullptr ? mode_->use_control() : nullptr)
        mode->set_value_user(0.0, diviva::EventListenerInterface::SourceUser);
}

double PresetListenerRefList::get_fade_time() const {
    return fader_ != nullptr ? fader_->get_fade_time() : 0.0;
}

void PresetListenerRefList::stop_all_morphs() {
    // Null entries are skipped. An idle listener sends nothing, because stop_morph() returns early
    // when it holds no timer.
    for (PresetNumberListener* l : memories_)
        if (l != nullptr) l->stop_morph();
}

std::string PresetListenerRefList::get_memory_name(int index) const {
    const BankManager* memories =
        interpolator_ != nullptr ? interpolator_->use_memories() : nullptr;
    // The bank's own program count bounds the index, not memory_count_, so an index the bank lacks
    // yields an empty name.
    if (memories == nullptr || index < 0 || index >= memories->get_nbr_programs()) return {};
    return memories->use_program(index).get_name();
}

void PresetListenerRefList::show_memory_name(int index) {
    // The name listener's control must be a TextBox; any other control leaves the name box
    // unchanged.
    auto* box = name_ != nullptr ? dynamic_cast<diviva::TextBox*>(name_->use_control()) : nullptr;
    if (box != nullptr) box->set_text(get_memory_name(index));
}

} // namespace zevu
