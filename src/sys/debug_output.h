#pragma once

#include <string>

namespace sys {

// A line for the developer: the debugger's output on Windows, standard error elsewhere.
void debug_output(const std::string& text);

} // namespace sys
