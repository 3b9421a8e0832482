/*
 * Runs one memory's morph and its button. start_morph() stops every morph, captures the live sound
 * as from_ and the memory as to_, notes the start time and asks the control for a timer. Each tick
 * blends by elapsed time over the fade time until the end is reached, then clears the timer. A
 * button press stores into the memory or morphs to it, as the mode switch says.
 */
#include "editor/preset_number_listener.h"

#include "editor/preset_listener_ref_list.h"
#include "editor/preset_time_listeners.h"
#include "editor/prog_st_ld_interface.h"
#include "gui/messages.h"

#include <algorithm>
#include <cmath>

namespace zevu {

void PresetSelectionListenerBase::start_morph() {
    PresetListenerRefList* context = use_context();
    if (context == nullptr || context->use_interpolator() == nullptr) return;
    // Whatever runs ends where it is, so the capture below starts from the sound reached.
    context->stop_all_morphs();
    ProgStLdInterface& interpolator = *context->use_interpolator();
    interpolator.capture_current(from_);
    interpolator.load_memory(index_, to_);
    // Ticks carry the time of the clock controls read, which the start must share.
    start_time_ = diviva::ControlInterface::now();
    diviva::ControlInterface* control = use_control();
    if (control == nullptr) return;
    diviva::SetTimer request(this, TickSeconds);
    // A non-zero reply means no timer was granted. timer_id_ stays at the -1 that
    // stop_all_morphs() just left, so the listener stays idle.
    if (control->handle_message(request) == 0) timer_id_ = request.id;
}

void PresetSelectionListenerBase::stop_morph() {
    if (timer_id_ < 0) return;
    diviva::ClearTimer clear(timer_id_);
    // Reset before sending, so a second stop or a late tick finds no timer.
    timer_id_ = -1;
    if (diviva::ControlInterface* control = use_control(); control != nullptr)
        control->handle_message(clear);
}

int PresetSelectionListenerBase::handle_message(diviva::MessageInterface& message) {
    auto* tick = dynamic_cast<diviva::Notify*>(&message);
    // Only ticks of this listener's own timer are handled; every other message gets -1.
    if (tick == nullptr || timer_id_ < 0 || tick->id != timer_id_) return -1;
    PresetListenerRefList* context = use_context();
    if (context == nullptr || context->use_interpolator() == nullptr) return -1;
    const double fade = context->get_fade_time();
    const double elapsed = tick->time - start_time_;
    // For example, with a 2 s fade, a tick 0.5 s in gives ratio 0.25, and ticks past the end clamp
    // to 1. A zero fade goes straight to ratio 1, and the check below then stops the morph on the
    // first tick.
    const double ratio = std::fabs(fade) < 1e-9 ? 1.0 : std::clamp(elapsed / fade, 0.0, 1.0);
    context->use_interpolator()->morph_step(from_, to_, ratio);
    // The last step was at ratio 1: the morph lands exactly on the memory.
    if (elapsed >= fade) stop_morph();
    return 0;
}

void PresetNumberListener::on_action(int code, int) {
    if (code != 0) return;
    PresetListenerRefList* context = use_context();
    if (context == nullptr) return;
    memory_action();
    // The choice is recorded after the action in both modes, and the name box then shows that
    // memory's name.
    context->set_current(get_index());
    context->show_memory_name(get_index());
}

void PresetNumberListener::memory_action() {
    PresetListenerRefList* context = use_context();
    if (context == nullptr || context->use_interpolator() == nullptr) return;
    if (!context->is_store_mode()) {
        start_morph();
        return;
    }
    ProgStLdInterface& interpolator = *context->use_interpolator();
    ProgramSlot slot;
    interpolator.capture_current(slot);
    interpolator.store_memory(get_index(), slot);
    // After one store the switch returns to load, so the next press recalls instead of
    // overwriting.
    context->set_load_mode();
}

} // namespace zevu
