/*
 * Implements the morph interpolator's shared helpers, which move programs between the preset
 * memories, the algorithm and the host. Each helper does nothing when the link it needs is null. A
 * morph step builds a local slot with the target's name and tag, has the subclass's interpolate
 * fill it, and hands it to the host at morph priority.
 */
#include "editor/prog_st_ld_interface.h"

#include "framework/dsp_interface.h"
#include "framework/host_gui_interface.h"
#include "framework/plugin_cmd_interface.h"
#include "presets/bank_manager.h"

namespace zevu {

namespace {

// True only when memories are set and 0 <= index < program count; with 8 programs, indices 0 to 7
// pass while 8 and -1 fail.
bool is_memory(const BankManager* memories, int index) {
    return memories != nullptr && index >= 0 && index < memories->get_nbr_programs();
}

} // namespace

void ProgStLdInterface::store_memory(int index, const ProgramSlot& slot) {
    if (is_memory(memories_, index)) memories_->set_program(index, slot);
}

void ProgStLdInterface::load_memory(int index, ProgramSlot& slot) const {
    if (is_memory(memories_, index)) memories_->get_program(index, slot);
}

void ProgStLdInterface::capture_current(ProgramSlot& slot) const {
    if (algo_ == nullptr) return;
    slot.set_name(algo_->get_program_name());
    algo_->store_program(slot);
}

void ProgStLdInterface::apply_current(const ProgramSlot& slot) {
    if (algo_ == nullptr) return;
    algo_->set_program_name(slot.get_name());
    algo_->load_program(slot);
}

void ProgStLdInterface::morph_step(const ProgramSlot& from, const ProgramSlot& to, double ratio) {
    if (host_ == nullptr) return;
    ProgramSlot step;
    step.set_name(to.get_name());
    step.set_tag(to.get_tag());
    interpolate(step, from, to, ratio);
    host_->apply_program(step, PluginCmdInterface::PriorityMorph);
}

} // namespace zevu
