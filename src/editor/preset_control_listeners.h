#pragma once

#include "editor/generic_preset_listener.h"

namespace zevu {

// On the Load/Store mode switch. It reacts to nothing itself: the memory buttons read the
// switch when pressed.
class PresetMemListener : public GenericPresetListener {};

// On the memory name box: the text entered renames the memory chosen last, or, before any
// was chosen, the algorithm's current program.
class PresetNameTbListener : public GenericPresetListener {
public:
    // Editor thread (the text box's edit ended); allocates.
    void on_action(int code, int arg) override;
};

} // namespace zevu
