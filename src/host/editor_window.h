#pragma once

#include "gui/window_interface.h"

#include <functional>
#include <memory>

namespace zevu {

// Makes the window the editor draws into. Start-up, not while processing; allocates.
using EditorWindowFactory = std::function<std::unique_ptr<diviva::WindowInterface>()>;

// Start-up; allocates. The system's editor window, or null where the plug-in has none yet.
std::unique_ptr<diviva::WindowInterface> create_system_editor_window();

} // namespace zevu
