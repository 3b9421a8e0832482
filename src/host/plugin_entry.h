#pragma once

#include "host/editor_window.h"
#include "host/param_priority.h"
#include "vst2/vst2_abi.h"

namespace zevu {

// Builds the plug-in as `main` does; null when the host answers audioMasterVersion with 0 or
// anything fails, with nothing left allocated. Tests pass their own clock, and their own editor
// window where the system has none; without a window the plug-in has no editor.
vst2::AEffect* create_plugin(vst2::HostCallback host, ParamPriorityList::Clock clock,
                             const EditorWindowFactory& window = create_system_editor_window);

} // namespace zevu
