/*
 * Writes a developer line to standard error as given; no newline is added.
 */
#include "sys/debug_output.h"

#include <cstdio>

namespace sys {

void debug_output(const std::string& text) {
    std::fputs(text.c_str(), stderr);
}

} // namespace sys
