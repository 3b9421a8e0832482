/*
 * Handles the end of an edit in the memory name box: once a memory has been chosen, the text
 * becomes that memory's stored name; before any choice, the text renames the live program instead.
 */
#include "editor/preset_control_listeners.h"

#include "editor/preset_listener_ref_list.h"
#include "editor/prog_st_ld_interface.h"
#include "gui/text_box.h"
#include "presets/bank_manager.h"

namespace zevu {

void PresetNameTbListener::on_action(int code, int) {
    if (code != diviva::TextBox::ActionTextChanged) return;
    auto* box = dynamic_cast<diviva::TextBox*>(use_control());
    PresetListenerRefList* context = use_context();
    if (box == nullptr || context == nullptr || context->use_interpolator() == nullptr) return;
    ProgStLdInterface& interpolator = *context->use_interpolator();
    const int current = context->get_current();
    // A memory has been chosen. An index past the bank's programs is ignored, and the return means
    // it never falls through to renaming the live program.
    if (current >= 0) {
        if (BankManager* memories = interpolator.use_memories();
            memories != nullptr && current < memories->get_nbr_programs())
            memories->use_program(current).set_name(box->get_text());
        return;
    }
    // No memory has been chosen yet (current is -1). The live program goes through a slot and
    // back, so only its name changes.
    ProgramSlot slot;
    interpolator.capture_current(slot);
    slot.set_name(box->get_text());
    interpolator.apply_current(slot);
}

} // namespace zevu
