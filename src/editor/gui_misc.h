#pragma once

#include "editor/flag_listeners.h"
#include "editor/gui_panels.h"
#include "editor/preset_controls.h"
#include "editor/tempo_listeners.h"
#include "gui/flip_flop.h"
#include "gui/knob.h"
#include "gui/push_button.h"
#include "gui/spin.h"
#include "gui/text_box.h"

// The editor's main controls outside the taps and lines: tempo, the flag flip-flops, pre-delay
// level, feedback separation and the preset panel. Editor thread only.
class GuiMisc : public GuiPart {
public:
    GuiMisc(CarvelleGui& editor);

    // Editor thread, while building; allocates. The groups are the editor's.
    void build();
    // Editor thread (on every open): the tempo spin is shown only when the host does not set
    // the tempo itself.
    void refresh();
    bool is_tempo_spin_shown() const { return spin_shown_; }

    FlagListener& use_flag_listener() { return flag_listener_; }
    diviva::FlipFlop& use_line_switch() { return line_switch_; }
    diviva::FlipFlop& use_sustain_switch() { return sustain_switch_; }
    diviva::FlipFlop& use_beat_switch() { return beat_switch_; }
    diviva::Spin& use_tempo_spin() { return tempo_spin_; }
    diviva::TextBox& use_tempo_box() { return tempo_box_; }
    PresetControls& use_preset_controls() { return preset_controls_; }

private:
    void build_flip_flop(diviva::FlipFlop& ff, const ControlPlace& place,
                         diviva::EventListenerInterface* listener);
    void build_presets();

    CarvelleGui& editor_;
    diviva::Spin tempo_spin_;
    diviva::TextBox tempo_box_;
    TempoSpinListener tempo_spin_listener_;
    TempoTextBoxListener tempo_box_listener_;
    bool spin_shown_ = true;

    diviva::FlipFlop line_switch_, sustain_switch_, beat_switch_;
    FlagListener flag_listener_;
    SustLoopListener sustain_listener_;
    Delay2Listener line_listener_;
    MsBpmListener beat_listener_;

    diviva::FlipFlop preset_mode_;
    diviva::PushButton preset_memories_[preset_memory_count];
    diviva::PushButton preset_menu_, bank_load_, bank_save_;
    diviva::TextBox preset_name_, fade_time_box_;
    diviva::Knob fade_time_;
    PresetControls preset_controls_;
};
