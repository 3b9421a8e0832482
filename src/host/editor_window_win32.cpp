/*
 * Builds the Win32 editor window at the width and height the editor layout fixes.
 */
#include "editor/editor_layout.h"
#include "gui/win32/window_win32.h"
#include "host/editor_window.h"

namespace zevu {

std::unique_ptr<diviva::WindowInterface> create_system_editor_window() {
    return std::make_unique<diviva::WindowWin32>(
        diviva::Size{editor_size.width, editor_size.height});
}

} // namespace zevu
