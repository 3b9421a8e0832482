/*
 * Builds the editor's miscellaneous controls and keeps the tempo controls matched to the host.
 * build sets up the tempo spin and its text box, whose listeners refer to each other. It then
 * binds the flag listener to the flags parameter without a control of its own, places the three
 * flag flip-flops with their listeners, creates two plain numeric knobs and finally the preset
 * panel. The preset panel's controls are gathered as pointers in preset_controls_. refresh removes
 * or restores the spin depending on whether the host says it sets the tempo, and spin_shown_
 * records which state the group is in.
 */
#include "editor/gui_misc.h"

#include "editor/carvelle_gui.h"
#include "framework/dsp_interface.h"
#include "framework/host_dsp_interface.h"

#include <string>

namespace {
// Parameter indices: the flags parameter whose bits the flip-flops show, and the tempo parameter
// the spin is bound to.
constexpr int flags_param = 0;
constexpr int tempo_param = 1;
} // namespace

GuiMisc::GuiMisc(CarvelleGui& editor)
    : editor_(editor), sustain_listener_(editor), line_listener_(editor), beat_listener_(editor) {}

// A null listener leaves the flip-flop without one, as build_presets does for the mode switch.
void GuiMisc::build_flip_flop(diviva::FlipFlop& ff, const ControlPlace& place,
                              diviva::EventListenerInterface* listener) {
    editor_.set_up_framed_button(ff, place, flip_flop_frames);
    if (listener != nullptr) ff.set_listener(listener);
    editor_.use_group(place.group).add_control(&ff);
}

void GuiMisc::build() {
    // Tempo.
    const char* spin_pictures[][2] = {{"sp_02_up_0", "sp_02_up_1"},
                                      {"sp_02_dwn_0", "sp_02_dwn_1"},
                                      {"sp_02_hnd_0", "sp_02_hnd_1"}};
    // Parallel to the rows of spin_pictures (up, down, handle); each row's first picture goes to
    // the normal slot and its second to the pressed slot.
    const int normal_slots[] = {diviva::Spin::SlotUp, diviva::Spin::SlotDown,
                                diviva::Spin::SlotHandle};
    const int pressed_slots[] = {diviva::Spin::SlotUpPressed, diviva::Spin::SlotDownPressed,
                                 diviva::Spin::SlotHandlePressed};
    for (int i = 0; i < 3; ++i) {
        tempo_spin_.set_picture(normal_slots[i], editor_.pic(spin_pictures[i][0]),
                                editor_.origin(spin_pictures[i][0]));
        tempo_spin_.set_picture(pressed_slots[i], editor_.pic(spin_pictures[i][1]),
                                editor_.origin(spin_pictures[i][1]));
    }
    tempo_spin_.set_bbox(
        {tempo_spin_bbox.left, tempo_spin_bbox.top, tempo_spin_bbox.right, tempo_spin_bbox.bottom});
    tempo_spin_.set_rel_position({tempo_spin.position.x, tempo_spin.position.y});
    editor_.set_up_text_box(tempo_box_, tempo_box);
    // The spin listener gets the text box, and the box listener gets the spin and the spin
    // listener, so an edit on either side can reach the other.
    tempo_spin_listener_.init(editor_, tempo_box_);
    editor_.bind(tempo_spin_, tempo_spin_listener_, tempo_param);
    tempo_box_listener_.init(tempo_spin_, tempo_spin_listener_, tempo_box_);
    tempo_box_.set_listener(&tempo_box_listener_);
    editor_.use_group(tempo_spin.group).add_control(&tempo_spin_);
    editor_.use_group(tempo_box.group).add_control(&tempo_box_);
    // Matches the spin just added to its group; refresh compares against this to decide whether
    // the group must change.
    spin_shown_ = true;

    // The flags parameter's bits.
    flag_listener_.init(editor_, sustain_switch_, line_switch_, beat_switch_);
    // The flags parameter has no control of its own. The listener spreads it over the three
    // flip-flops it received in init just before.
    editor_.bind_without_control(flag_listener_, flags_param);
    build_flip_flop(beat_switch_, ms_bpm_flip_flop, &beat_listener_);
    build_flip_flop(sustain_switch_, sustain_flip_flop, &sustain_listener_);
    build_flip_flop(line_switch_, line_two_flip_flop, &line_listener_);

    // Pre-delay level and feedback separation.
    for (const MiscKnobPlace* k : {&predelay_level_knob, &feedback_separation_knob})
        knobs_.push_back(make_numeric_knob(editor_, editor_.use_group(k->group), k->family,
                                           KnobListener::Plain, k->centre, k->param));
    build_presets();
}

void GuiMisc::build_presets() {
    PresetControls& c = preset_controls_;
    // The mode switch and the buttons below get no listener here; they are only placed, added to
    // their groups and recorded in preset_controls_.
    build_flip_flop(preset_mode_, preset_mode_flip_flop, nullptr);
    c.mode = &preset_mode_;
    auto add_button = [this](diviva::PushButton& b, const ControlPlace& place, int frames) {
        editor_.set_up_framed_button(b, place, frames);
        editor_.use_group(place.group).add_control(&b);
        return &b;
    };
    for (int i = 0; i < preset_memory_count; ++i)
        c.memories[i] =
            add_button(preset_memories_[i], preset_memory_buttons[i], push_button_frames);
    c.menu = add_button(preset_menu_, preset_menu_button, setup_button_frames);
    c.load_bank = add_button(bank_load_, bank_load_button, push_button_frames);
    c.save_bank = add_button(bank_save_, bank_save_button, push_button_frames);
    editor_.set_up_text_box(preset_name_, preset_name_box);
    editor_.use_group(preset_name_box.group).add_control(&preset_name_);
    c.name = &preset_name_;
    editor_.set_up_text_box(fade_time_box_, fade_time_box);
    editor_.use_group(fade_time_box.group).add_control(&fade_time_box_);
    c.fade_time_box = &fade_time_box_;
    // Unlike make_numeric_knob, this passes false as set_up_knob's third argument and binds the
    // knob to no parameter.
    editor_.set_up_knob(fade_time_, fade_time_knob.family, false,
                        {fade_time_knob.centre.x, fade_time_knob.centre.y});
    editor_.use_group(fade_time_knob.group).add_control(&fade_time_);
    c.fade_time = &fade_time_;
}

void GuiMisc::refresh() {
    zevu::DspInterface* plugin = editor_.get_plugin();
    zevu::HostDspInterface* host = plugin != nullptr ? plugin->get_host() : nullptr;
    // Any nonzero can_tempo counts as the host setting the tempo. A missing plug-in or host counts
    // as not.
    const bool host_sets_tempo = host != nullptr && host->get_num_property("can_tempo") != 0;
    // Returns when the current state already fits: spin shown while the host does not set the
    // tempo, hidden while it does.
    if (host_sets_tempo == !spin_shown_) return;
    diviva::CtrlGroupItem& group = editor_.use_group(tempo_spin.group);
    if (host_sets_tempo) {
        // Only the spin leaves its group. The text box stays in place, but disabled and read-only.
        tempo_spin_.cancel_interaction();
        group.remove_control(&tempo_spin_);
        tempo_box_.disable();
        tempo_box_.set_editable(false);
    } else {
        // Restores both controls to how build left them.
        group.add_control(&tempo_spin_);
        tempo_box_.enable();
        tempo_box_.set_editable(true);
    }
    spin_shown_ = !host_sets_tempo;
}
