/*
 * Sends a developer line to the debugger's output as given; no newline is added.
 */
#include "sys/debug_output.h"

#include <windows.h>

namespace sys {

void debug_output(const std::string& text) {
    OutputDebugStringA(text.c_str());
}

} // namespace sys
