#pragma once

#include "support/editor_doubles.h"

#include "dsp/algo.h"
#include "editor/preset_controls.h"
#include "editor/preset_manager.h"
#include "framework/gui_interface.h"
#include "framework/host_gui_interface.h"
#include "gui/control_interface.h"
#include "gui/flip_flop.h"
#include "gui/knob.h"
#include "gui/messages.h"
#include "gui/offscreen_window.h"
#include "gui/push_button.h"
#include "gui/text_box.h"
#include "presets/program_slot.h"

#include <map>
#include <string>
#include <vector>

namespace preset_testing {

inline double fake_now = 1000.0;
inline double read_fake_now() {
    return fake_now;
}

// Program loads the preset manager asks for, in order; each reaches the algorithm as the
// plug-in's own load would.
struct RecordingHost : test_doubles::HostGuiDouble {
    struct Load {
        zevu::ProgramSlot slot;
        int priority;
    };
    zevu::DspInterface* algo = nullptr;
    std::vector<Load> loads;

    void apply_program(const zevu::ProgramSlot& slot, int priority) override {
        loads.push_back({slot, priority});
        algo->set_program_name(slot.get_name());
        algo->load_program(slot);
    }
};

// Just what the preset manager asks of the editor: the algorithm and the host adapter.
using EditorStandIn = test_doubles::GuiDouble;

// The preset panel's controls, hung straight under an off-screen window that runs their
// timers and records their menus.
struct PanelControls {
    diviva::OffscreenWindow window{{400, 100}};
    diviva::FlipFlop mode;
    diviva::PushButton memories[preset_memory_count];
    diviva::PushButton menu;
    diviva::TextBox name;
    diviva::Knob fade_time;
    diviva::TextBox fade_time_box;
    diviva::PushButton load_bank;
    diviva::PushButton save_bank;
    PresetControls controls;

    PanelControls() {
        window.open_platform(nullptr);
        controls.mode = &mode;
        controls.menu = &menu;
        controls.name = &name;
        controls.fade_time = &fade_time;
        controls.fade_time_box = &fade_time_box;
        controls.load_bank = &load_bank;
        controls.save_bank = &save_bank;
        for (int i = 0; i < preset_memory_count; ++i)
            controls.memories[i] = &memories[i];
        for (diviva::ControlInterface* c : all())
            c->set_parent(&window);
    }
    std::vector<diviva::ControlInterface*> all() {
        std::vector<diviva::ControlInterface*> v{&mode,          &menu,      &name,     &fade_time,
                                                 &fade_time_box, &load_bank, &save_bank};
        for (auto& m : memories)
            v.push_back(&m);
        return v;
    }
    static void press(diviva::ControlInterface& c) {
        diviva::MouseClick down({0, 0}, diviva::MouseClick::Left);
        c.handle_message(down);
        diviva::MouseClick up({0, 0}, 0);
        c.handle_message(up);
    }
    // Text typed into a box, as the line editor hands it over.
    void type(diviva::TextBox& box, const std::string& text) {
        box.set_editable(true);
        press(box);
        window.set_input_text(text);
        window.finish_text_input(true);
    }
};

} // namespace preset_testing
