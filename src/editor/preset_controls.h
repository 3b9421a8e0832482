#pragma once

#include "editor/editor_layout.h"

namespace diviva {
class FlipFlop;
class Knob;
class PushButton;
class TextBox;
} // namespace diviva

// The preset panel's controls as the editor builds and places them. They belong to the editor;
// the preset memories attach their listeners to them.
struct PresetControls {
    diviva::FlipFlop* mode = nullptr; // 0 recall, 1 store
    diviva::PushButton* memories[preset_memory_count] = {};
    diviva::PushButton* menu = nullptr; // opens the memory menu
    diviva::TextBox* name = nullptr;    // the memory's name
    diviva::Knob* fade_time = nullptr;  // 0 ... 1, the fade time's curve position
    diviva::TextBox* fade_time_box = nullptr;
    diviva::PushButton* load_bank = nullptr;
    diviva::PushButton* save_bank = nullptr;
};
